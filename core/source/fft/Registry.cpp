// The list of the plan tables in use, and its lock. The module's constructor is here so that no program can link the
// one without the other.

#include <utility>

#include "fft/table.h"
#include "frame/mutex.h"

namespace quern {
namespace {

// The list functions below take no lock themselves. create_qxfft_table and destroy_qxfft_table
// hold it around them, including the nested calls for Rader's inner tables.
qxfft_table* head = nullptr;
Mutex* gLinkListMutex = nullptr;

// Both the host's loader and the platform's may run these.
[[gnu::constructor]] void StartModule() {
  // A second run must not replace a mutex that may already be in use.
  if (!gLinkListMutex) MutexCreate(&gLinkListMutex);
}

[[gnu::destructor]] void StopModule() {
  if (gLinkListMutex) MutexDestroy(std::exchange(gLinkListMutex, nullptr));
}

template <class... T>
void FreeAndClear(T*&... blocks) {
  (MemFree(std::exchange(blocks, nullptr)), ...);
}

template <class Action>
void ForEachStage(qxfft_table* table, Action action) {
  for (qxfft_stage* stage : table->stage) {
    if (stage) action(*stage);
  }
}

void free_stage_twiddles(qxfft_table* table) {
  ForEachStage(table, [](qxfft_stage& stage) { FreeAndClear(stage.tw_re, stage.tw_im, stage.leaf_starts); });
}

void free_generic_tables(qxfft_table* table) {
  ForEachStage(table, [](qxfft_stage& stage) { FreeAndClear(stage.gen_cos, stage.gen_sin); });
}

void free_rader_tables(qxfft_table* table) {
  ForEachStage(table, [](qxfft_stage& stage) {
    // The inner table of length p - 1 may be shared, so only this stage's reference is given up.
    // If it was the last, the release recurses into ever shorter tables.
    release_table(std::exchange(stage.rader_table, nullptr));
    FreeAndClear(stage.rader_gather, stage.rader_scatter, stage.rader_re, stage.rader_im);
  });
}

}  // namespace

qxfft_table* lookup_table(int32_t n) {
  qxfft_table* table = head;
  while (table && table->n != n) table = table->next;
  // A table found here counts as one more reference, which its caller must give back through
  // release_table.
  if (table) ++table->refcount;
  return table;
}

void link_table(qxfft_table* table) {
  table->refcount = 1;
  table->prev = nullptr;
  table->next = head;
  if (head) head->prev = table;
  head = table;
}

void release_table(qxfft_table* table) {
  // Null is accepted, so a failed creation can be passed back. Only the last reference goes on to
  // unlink and free.
  if (!table || --table->refcount > 0) return;
  (table->prev ? table->prev->next : head) = table->next;
  if (table->next) table->next->prev = table->prev;
  free_table_contents(table);
  MemFree(table);
}

void free_table_contents(qxfft_table* table) {
  free_stage_twiddles(table);
  free_generic_tables(table);
  free_rader_tables(table);
  // The stages go last, because the calls above reach their arrays through them. Null stages are
  // skipped there, so a half-built table can be freed too.
  for (qxfft_stage*& stage : table->stage) FreeAndClear(stage);
}

}  // namespace quern

QUERN_API void (*const _ctors[])() = {quern::StartModule, nullptr};
QUERN_API void (*const _dtors[])() = {quern::StopModule, nullptr};

qxfft_table* create_qxfft_table(int32_t n) {
  const quern::ScopedLock lock(quern::gLinkListMutex);
  return quern::build_table(n);
}

void destroy_qxfft_table(qxfft_table* table) {
  const quern::ScopedLock lock(quern::gLinkListMutex);
  quern::release_table(table);
}
