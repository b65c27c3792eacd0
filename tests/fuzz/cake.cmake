kovra_fuzz_target(cake
  LAYERS protocol
  SOURCES
    protocol/decode_cake.cpp protocol/decode_xobject.cpp protocol/xobject.cpp
    protocol/xobject_arena.cpp)
