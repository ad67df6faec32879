#pragma once
// The Firebird client library keeps the numbers of its password exchange (SRP, through libtommath) until
// the process ends and never frees them: the leak checker of the sanitizer builds is told so. Included
// by exactly one source file of each program that logs on to the server.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfbclient.so\nleak:libtommath.so\n";
}
