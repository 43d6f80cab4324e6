#pragma once
// Base of everything the content can name and reference: scene objects, components and data assets.
// Each carries a Lifetime so weak handles can tell it has been destroyed.
#include "engine/base/Life.h"

namespace engine {

class TypeInfo;

class Object {
public:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const TypeInfo& GetType() const = 0;
    LifeWatch Life() const { return m_lifetime.Watch(); }
    bool IsAlive() const { return m_lifetime.Alive(); }

protected:
    void EndLife() { m_lifetime.End(); }

private:
    Lifetime m_lifetime;
};

}  // namespace engine
