// A set of the values of one enumeration; value n is bit n, which is also how streams store a set.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace qm {

template <typename Enum>
class EnumSet {
public:
    constexpr EnumSet() = default;
    constexpr EnumSet(std::initializer_list<Enum> values) {
        for (const Enum value : values) Set(value);
    }

    static constexpr EnumSet FromBits(std::uint64_t bits) {
        EnumSet set;
        set.bits_ = bits;
        return set;
    }
    constexpr std::uint64_t Bits() const { return bits_; }

    constexpr bool IsEmpty() const { return bits_ == 0; }
    constexpr bool Has(Enum value) const { return (bits_ & Bit(value)) != 0; }
    constexpr bool HasAny(EnumSet other) const { return (bits_ & other.bits_) != 0; }

    constexpr void Set(Enum value, bool present = true) { bits_ = present ? bits_ | Bit(value) : bits_ & ~Bit(value); }
    constexpr void Remove(Enum value) { Set(value, false); }

    friend constexpr EnumSet operator|(EnumSet a, EnumSet b) { return FromBits(a.bits_ | b.bits_); }
    friend constexpr EnumSet operator&(EnumSet a, EnumSet b) { return FromBits(a.bits_ & b.bits_); }
    friend constexpr EnumSet operator-(EnumSet a, EnumSet b) { return FromBits(a.bits_ & ~b.bits_); }
    friend constexpr bool operator==(EnumSet, EnumSet) = default;

private:
    static constexpr std::uint64_t Bit(Enum value) { return std::uint64_t{1} << static_cast<unsigned>(value); }

    std::uint64_t bits_ = 0;
};

}  // namespace qm
