// SaveField: one field of a save record, named as it appears in the file. Each
// record lists its fields once, in declaration order, in a static Fields(); the
// text writer and reader both walk that one list, so the file's property order
// and names can never drift from what is read back.
#pragma once
#include <concepts>
#include <tuple>

namespace game {

template <class Record, class Member>
struct SaveField {
    const char* name;
    Member Record::*member;
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <class Record, class Member>
SaveField(const char*, Member Record::*) -> SaveField<Record, Member>;

// A record that describes its fields: `static constexpr auto Fields()` returning a
// tuple of SaveField, in declaration order.
template <class T>
concept SaveRecord = std::default_initializable<T> && requires {
    std::tuple_size<decltype(T::Fields())>::value;
};

}  // namespace game
