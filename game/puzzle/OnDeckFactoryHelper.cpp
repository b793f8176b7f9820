#include "game/puzzle/OnDeckFactoryHelper.h"

#include "game/puzzle/PieceBucket.h"

const char* const OnDeckFactoryHelper::kTypeName = "PieceBucket";

UIThing* OnDeckFactoryHelper::create(const std::string& typeName, IniSection& section)
{
    if (typeName != kTypeName)
        return nullptr;
    return new PieceBucket(section);
}
