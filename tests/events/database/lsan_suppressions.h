#pragma once
// The sanitizer settings of every program that logs on to the Firebird server. Included by exactly one
// source file of each such program.
//
// The client library keeps the numbers of its password exchange (SRP, through libtommath) until the
// process ends and never frees them: the leak checker is told so.
//
// The client library also loads its engine plug-in with dlopen, and that plug-in has thread-local
// variables, which the C library places in blocks it allocates with malloc. The sanitizer runtime of
// this compiler watches those blocks (through its __tls_get_addr hook) and takes any block that starts
// 16 bytes past a page boundary for the layout of C libraries older than 2.25: it then reads the
// allocator's chunk header in front of the block as the block's address and size. Whether a block lands
// there depends on the heap layout of the run, so now and then the leak check at exit scans from a
// small bogus address and its thread tracer crashes after every test has passed. Without the hook the
// leak checker does not scan those blocks itself; they are heap blocks reachable from the thread's
// vector of thread-local blocks, so what they point to is still found.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfbclient.so\nleak:libtommath.so\n";
}

extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
