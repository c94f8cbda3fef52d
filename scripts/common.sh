# Shared by the scripts in this folder and by CI. Source it from bash.

set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(getconf _NPROCESSORS_ONLN)}

# The serial OpenBLAS, since the library starts no threads.
build_packages=(g++ cmake ninja-build libopenblas-serial-dev)
test_packages=(libgtest-dev)

# Installs those of the Debian packages that are missing. Elsewhere it names them, and leaves it to CMake to say which
# one it cannot find.
need_packages() {
  if ! command -v apt-get >/dev/null || ! command -v dpkg-query >/dev/null; then
    echo "This system has no apt, so nothing is installed for you. It needs its own equivalents of: $*" >&2
    for tool in cmake ninja; do
      command -v "$tool" >/dev/null || { echo "Missing: $tool" >&2; exit 1; }
    done
    return
  fi

  local package missing=() as_root=()
  for package in "$@"; do
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  if ((EUID != 0)); then
    command -v sudo >/dev/null || { echo "Please install, as root: ${missing[*]}" >&2; exit 1; }
    as_root=(sudo)
  fi
  echo "Installing ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure PRESET [OPTION...]
configure() {
  cmake --preset "$@" --log-level=WARNING >/dev/null
}

# build PRESET [TARGET...]
build() {
  cmake --build --preset "$1" --parallel "$jobs" ${2:+--target "${@:2}"}
}

# run_tests PRESET [OPTION...]
run_tests() {
  ctest --preset "$@" --parallel "$jobs"
}

# Prints the path of the installed liboctave, which holds Debian's only build of AMOS, or nothing.
packaged_amos() {
  dpkg-query -L octave 2>/dev/null | grep '/liboctave\.so$' || true
}
