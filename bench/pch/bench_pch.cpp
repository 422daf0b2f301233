// Compiles the benchmarks' shared precompiled headers.
