/*
 * Copies key 0 of an answer map into the response code (as a long) and key 1 into the description,
 * leaving either unchanged when its key is missing.
 */
#include "protocol/records/json_data_operate_result.h"

#include "protocol/xobject.h"

void JsonDataOperateResult::parseResultWithXmap(const Xmap* map) {
    if (!map) return;
    if (auto code = map->get<Xint>(0)) responseCode = static_cast<long>(code->value);
    if (auto text = map->get<Xstring>(1)) responseDescription = text->string;
}
