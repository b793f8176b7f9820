#pragma once

#include "UI/IniDialogHelper.h"

/// Builds on-deck buckets for dialog definitions; start-up registers it
/// under kTypeName.
class OnDeckFactoryHelper : public IniDialogHelper {
public:
    static const char* const kTypeName;

    /// A new PieceBucket for a type name of exactly "PieceBucket", null for
    /// any other, built with context.
    UIThing* create(const std::string& typeName, IniSection& section,
                    const UIContext& context) override;
};
