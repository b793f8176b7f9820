/*
 * Builds a bucket from its dialog section when the type name matches exactly, and gives it the
 * context before returning it.
 */
#include "game/puzzle/OnDeckFactoryHelper.h"

#include "game/puzzle/PieceBucket.h"

const char* const OnDeckFactoryHelper::kTypeName = "PieceBucket";

UIThing* OnDeckFactoryHelper::create(const std::string& typeName, IniSection& section,
                                     const UIContext& context)
{
    if (typeName != kTypeName)
        return nullptr;
    auto* bucket = new PieceBucket(section);
    bucket->setContext(context);
    return bucket;
}
