#pragma once
// Very large numbers with unit letters: 1234567 → "1.23M" (short) or "1,234K"; past "T" the
// units run "AA", "AB" … "AZ", "BA" …. Numbers of any size are given as their decimal digits.
#include "engine/core/SceneSingleton.h"

#include <array>
#include <cstdint>
#include <string>

class UnitHelper : public SceneSingleton<UnitHelper> {
public:
    static constexpr std::array<const char*, 5> UNIT_NAME{"", "K", "M", "B", "T"};

    // shortStr: three significant figures at most ("1.23M", "12.5K"); otherwise four leading
    // digits with thousands separators ("1,234K").
    static std::string GetExponentialNum(int64_t num, bool shortStr);
    static std::string GetExponentialNumDigits(const std::string& digits, bool shortStr);
    static std::string GetUnitName(int unitIndex);
    // 1 → "AA", 26 → "AZ", 27 → "BA".
    static std::string GetABC(int num);

    // "1234567" → "1,234,567" (digits only, no sign).
    static std::string InsertThousandsSeparators(const std::string& digits);
};
