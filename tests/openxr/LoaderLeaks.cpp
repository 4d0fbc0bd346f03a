// The OpenXR loader of the distribution keeps a little memory per instance after the instance is
// destroyed; that is not ours to fix, and everything of ours is still checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libopenxr_loader.so\n"; }
