#!/usr/bin/env bash
# What a user gets: an install that was moved away from its prefix. The argument names one of the functions.
set -euo pipefail
outside=$(dirname "$0")/outside
work=$PWD/scratch
prefix=$work/moved
lib=$prefix/$LIBDIR

fail() {
    echo "$*" >&2
    exit 1
}

install() {
    rm -rf "$work"
    cmake --install "$BUILD" --prefix "$work/installed" >/dev/null
    mv "$work/installed" "$prefix"
    mkdir "$work/decoy"
    cp -L "$lib/libKavrelBase.so.1" "$work/decoy"
}

# The system's search would prefer the decoy. Only the delay-load hook picks the copy beside the library.
run() {
    loaded=$(LD_LIBRARY_PATH=$work/decoy "$1")
    [[ $loaded == "$(realpath "$lib")"/libKavrelBase.so* ]] || fail "KavrelBase came from '$loaded'"
}

checkCMake() {
    cmake -G Ninja -S "$outside" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
    cmake --build "$work/cmake"
    run "$work/cmake/outside"
}

checkPkgConfig() {
    read -ra flags < <(PKG_CONFIG_PATH=$lib/pkgconfig pkg-config --cflags --libs kavrel-utility)
    "$CXX" -std=c++17 "$outside/outside.cpp" -o "$work/outside" -Wl,--as-needed,-rpath,"$lib" "${flags[@]}"
    run "$work/outside"
    # These flags must also do for a program that calls the libraries beneath.
    "$CXX" -std=c++17 "$outside/../../../examples/demo.cpp" -o "$work/demo" "${flags[@]}"
}

checkHeaders() {
    cd "$prefix/include"
    reached=$("$CXX" -std=c++17 -I. -MM -x c++ - <<<'#include <kavrel/utility.h>')
    for header in $(find kavrel -name '*.h'); do
        [[ $reached == *"$header"* ]] || fail "utility.h does not reach $header"
    done
    ! grep -rE '^#include' . | grep -vE '<(kavrel/.*|[a-z_]+)>' || fail "These are not ours, nor the standard library's"
    find kavrel -name '*.h' | xargs -P 4 -n 1 "$CXX" -std=c++17 -I. -fsyntax-only -Werror -Wall -Wextra -Wpedantic \
        -Wshadow -Wconversion -Woverloaded-virtual -x c++ /dev/null -include
}

checkExports() {
    names=$(nm -DC --defined-only --format=just-symbols "$lib"/lib*.so | sed -E 's/[(<[].*//; s/.* (for|to) //' |
        grep -oE '\w+' | sort -u)
    public=$({ sed 's|//.*||' $(find "$prefix/include" -name '*.h') && echo KavrelBaseEntryPoints FormatMessage; } |
        grep -oE '\w+' | grep -v 'Impl$' | sort -u)
    private=$(comm -23 <(echo "$names") <(echo "$public"))
    [[ -n $names && -z $private ]] || fail "Exported, but in no public header:" $private
}

checkDependencies() {
    needed=$(ldd "$lib/libKavrelUtility.so")
    grep -qF "$lib/libGenApi.so" <<<"$needed" || fail "GenApi is not found beside the library: $needed"
    ! grep -E 'not found|libav|blas|lapack|dlib|KavrelBase' <<<"$needed" || fail "The library must load without these"
}

"$1"
