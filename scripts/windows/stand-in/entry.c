// The stand-in DLLs' entry point: nothing to set up.
int stand_in_entry(void *module, unsigned long reason, void *reserved)
{
    (void)module;
    (void)reason;
    (void)reserved;
    return 1;
}
