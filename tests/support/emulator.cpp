// A repair for qemu-ppc before version 8. The C library reads the floating-point status with newer forms of `mffs`,
// and relies on older processors ignoring the bits that tell them apart. The emulator traps instead. So at each such
// trap this clears those bits in the instruction, which then runs as it would on the processor.

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace {

constexpr uint32_t kMffs = 0xfc00048e;
constexpr uint32_t kTargetRegister = 0x03e00000;
constexpr uint32_t kIgnoredBits = 0x001ff800;

void RepairInstruction(int /*signal*/, siginfo_t* info, void* /*context*/) {
  auto* instruction = static_cast<uint32_t*>(info->si_addr);
  if ((*instruction & ~(kTargetRegister | kIgnoredBits)) != kMffs) {
    signal(SIGILL, SIG_DFL);
    return;
  }
  const auto page_size = static_cast<uintptr_t>(getpagesize());
  void* page = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(instruction) & -page_size);
  mprotect(page, page_size, PROT_READ | PROT_WRITE | PROT_EXEC);
  *instruction &= ~kIgnoredBits;
}

[[gnu::constructor(101)]] void InstallRepair() {
  struct sigaction action = {};
  action.sa_sigaction = RepairInstruction;
  action.sa_flags = SA_SIGINFO;
  sigaction(SIGILL, &action, nullptr);
}

}  // namespace
