kovra_fuzz_target(answer_readers
  LAYERS protocol
  SOURCES
    protocol/data_operate_result.cpp protocol/decode_xobject.cpp protocol/xobject.cpp
    protocol/xobject_arena.cpp)
