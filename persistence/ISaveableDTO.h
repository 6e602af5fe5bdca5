#pragma once
// The marker of saved-state records: only records marked here can be written as
// a save file. A trait rather than an empty base class keeps the records plain
// aggregates (designated initialisers, no hidden base member).

#include <type_traits>

namespace hb {

/// Specialise to std::true_type for every saved-state record (HB_SAVEABLE_DTO does it).
template <class T>
struct IsSaveableDTO : std::false_type {};

/// A record that the save-file writers accept.
template <class T>
concept ISaveableDTO = IsSaveableDTO<T>::value;

}  // namespace hb

/// Marks a record as saveable; use in namespace hb after the record.
#define HB_SAVEABLE_DTO(Type) \
    template <>               \
    struct IsSaveableDTO<Type> : std::true_type {};
