#pragma once

#include <string>

// What a conquest battle can damage: a tower of a base, or a fighter on it.
class IDamageAble {
public:
    virtual ~IDamageAble() = default;
    // Takes `damage` hit points from an attacker of the country `countrycode` (two letters, or empty).
    virtual void Damage(int damage, std::string countrycode) = 0;
};
