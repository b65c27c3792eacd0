kovra_fuzz_target(answer_readers
  LAYERS protocol
  SOURCES
    ${KOVRA_FUZZ_XOBJECT} protocol/data_operate_result.cpp)
