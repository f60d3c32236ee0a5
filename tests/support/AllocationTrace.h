#pragma once
// Counts the allocations made while it runs and keeps where the first one came from, without
// allocating itself. Allocations made inside the graphics driver (Mesa's software GPU compiles
// its shaders with LLVM, a C++ library) are counted apart: they are not the game's to remove.
// Needs support/CountingAllocator.h in the program.
#include "support/AllocationCount.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstring>
#include <sstream>
#include <string>

namespace KorvanTest {

class AllocationTrace {
public:
    static constexpr int kDepth = 40;
    struct Stack {
        void* frames[kDepth];
        int depth = 0;
        std::size_t size = 0;
    };

    // backtrace loads its unwinder at its first call, which allocates: done here, not counted.
    AllocationTrace() {
        void* warm[2];
        backtrace(warm, 2);
    }
    ~AllocationTrace() { Stop(); }
    AllocationTrace(const AllocationTrace&) = delete;
    AllocationTrace& operator=(const AllocationTrace&) = delete;

    void Start() {
        Current() = this;
        SetAllocationHook(&Heard);
    }
    void Stop() {
        SetAllocationHook(nullptr);
        if (Current() == this) Current() = nullptr;
    }

    // Forgets what came since Ours() and Caught() read these.
    void Rewind(long ours, bool caught) {
        ours_.store(ours);
        caught_.store(caught);
    }

    long Ours() const { return ours_.load(); }
    long Driver() const { return driver_.load(); }
    bool Caught() const { return caught_.load(); }
    // Where the first of ours came from, each frame as its module and offset (for addr2line -Cfe),
    // and its name where the module exports one.
    std::string First() const { return Describe(first_); }
    std::string FirstOfDriver() const { return Describe(firstDriver_); }

private:
    static AllocationTrace*& Current() {
        static AllocationTrace* current = nullptr;
        return current;
    }
    static bool& Inside() {
        thread_local bool inside = false;
        return inside;
    }

    static void Heard(std::size_t size) {
        AllocationTrace* trace = Current();
        if (!trace || Inside()) return;
        Inside() = true;
        Stack stack;
        stack.size = size;
        stack.depth = backtrace(stack.frames, kDepth);
        const bool driver = FromDriver(stack);
        std::atomic<long>& count = driver ? trace->driver_ : trace->ours_;
        std::atomic<bool>& caught = driver ? trace->caughtDriver_ : trace->caught_;
        count.fetch_add(1);
        if (!caught.exchange(true)) (driver ? trace->firstDriver_ : trace->first_) = stack;
        Inside() = false;
    }

    static bool FromDriver(const Stack& stack) {
        static constexpr const char* kDriverModules[] = {"/dri/", "libLLVM", "libGL", "libEGL", "libgallium",
                                                         "libglapi", "libepoxy", "libX11", "libxcb", "libdrm"};
        for (int i = 0; i < stack.depth; ++i) {
            Dl_info info{};
            if (!dladdr(stack.frames[i], &info) || !info.dli_fname) continue;
            for (const char* module : kDriverModules) {
                if (std::strstr(info.dli_fname, module)) return true;
            }
        }
        return false;
    }

    static std::string Describe(const Stack& stack) {
        std::ostringstream out;
        out << stack.size << " bytes, from:\n";
        for (int i = 0; i < stack.depth; ++i) {
            Dl_info info{};
            if (!dladdr(stack.frames[i], &info) || !info.dli_fname) continue;
            out << "  " << info.dli_fname << " +0x" << std::hex
                << (static_cast<char*>(stack.frames[i]) - static_cast<char*>(info.dli_fbase) - 1) << std::dec;
            if (info.dli_sname) out << " " << info.dli_sname;
            out << "\n";
        }
        return out.str();
    }

    std::atomic<long> ours_{0};
    std::atomic<long> driver_{0};
    std::atomic<bool> caught_{false};
    std::atomic<bool> caughtDriver_{false};
    Stack first_;
    Stack firstDriver_;
};

}
