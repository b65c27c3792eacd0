// Which context is the application's: a file of its own, so that what reads the context only
// through its door (Context::current(), as the records' decoders do) links without the
// application context's making.
#include "context/kovra_map_init.h"

namespace {
KovraMapInit* g_context = nullptr;
}

KovraMapInit* KovraMapInit::shared() { return g_context; }
void KovraMapInit::setShared(KovraMapInit* context) { g_context = context; }
