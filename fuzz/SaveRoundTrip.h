// The property both save-file harnesses check. Any other exception, a sanitizer report
// or a record that does not survive writing and reading again is a finding (abort).
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/persistence/SaveJson.h"

namespace fuzzing {

template <game::SaveRecord T>
void CheckSaveRoundTrip(std::string_view text) {
    T record;
    try {
        record = game::SaveJson::Read<T>(text);
    } catch (const game::SaveFormatError&) {
        return;  // damage, which the serializer sets aside
    }
    // Whatever was read must have a text form that reads back to the same record.
    const std::string written = game::SaveJson::Write(record);
    if (!(game::SaveJson::Read<T>(written) == record)) {
        std::fprintf(stderr, "round trip changed the record; written as %s\n", written.c_str());
        std::abort();
    }
}

}  // namespace fuzzing
