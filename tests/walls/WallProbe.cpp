// Compiled with the include view of one target: whether PROBE_HEADER can be reached from it.
#include PROBE_HEADER
