#include "game/frame/UnitHelper.h"

#include <algorithm>

namespace {

// Digits of x (a digit string with the point after `intDigits` digits) rounded to two decimals,
// halves to even, written in shortest form ("12.35", "12.3", "12"). Exact: no binary fractions.
std::string RoundTwoDecimals(std::string digits, size_t intDigits) {
    if (digits.size() < intDigits + 3) digits.append(intDigits + 3 - digits.size(), '0');
    std::string kept = digits.substr(0, intDigits + 2);
    std::string rest = digits.substr(intDigits + 2);
    bool up = false;
    if (rest[0] > '5') up = true;
    else if (rest[0] == '5') {
        bool exactHalf = std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c == '0'; });
        up = !exactHalf || (kept.back() - '0') % 2 == 1;
    }
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0 && kept[i] == '9'; --i) kept[i] = '0';
        if (i >= 0) ++kept[i];
        else { kept.insert(kept.begin(), '1'); ++intDigits; }
    }
    std::string whole = kept.substr(0, intDigits);
    std::string frac = kept.substr(intDigits);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    return frac.empty() ? whole : whole + "." + frac;
}

}  // namespace

std::string UnitHelper::InsertThousandsSeparators(const std::string& digits) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string UnitHelper::GetExponentialNum(int64_t num, bool shortStr) {
    if (num < 0) return "-" + GetExponentialNumDigits(std::to_string(num).substr(1), shortStr);
    return GetExponentialNumDigits(std::to_string(num), shortStr);
}

std::string UnitHelper::GetExponentialNumDigits(const std::string& digits, bool shortStr) {
    std::string s = digits.empty() ? "0" : digits;
    int length = static_cast<int>(s.size());
    if (shortStr) {
        // x = first five digits as d.dddd; b = x × 10^(L mod 3)
        int L = length - 1;
        return RoundTwoDecimals(s.substr(0, 5), 1 + L % 3) + GetUnitName(L / 3);
    }
    // Fewer than four digits carry no unit at all.
    if (length < 4) return InsertThousandsSeparators(s);
    // b = (first four digits) × 10^(L mod 3): always a whole number.
    int L = length - 4;
    std::string b = s.substr(0, 4) + std::string(L % 3, '0');
    return InsertThousandsSeparators(b) + GetUnitName(L / 3);
}

std::string UnitHelper::GetUnitName(int unitIndex) {
    if (unitIndex < 0) return "";
    if (unitIndex < static_cast<int>(UNIT_NAME.size())) return UNIT_NAME[unitIndex];
    return GetABC(unitIndex - 4);
}

std::string UnitHelper::GetABC(int num) {
    std::string letters;
    int m = num + 26;
    while (m > 0) {
        int r = m % 26;
        if (r == 0) {
            r = 26;
            m -= 1;
        }
        letters.insert(letters.begin(), static_cast<char>(64 + r));
        m /= 26;
    }
    return letters;
}
