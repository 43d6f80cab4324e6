#pragma once
// The kit's service registry, keyed by the simple name of the interface a service is registered as. The
// first registration of a name wins; asking for a name that is not registered is a programming error.
#include "engine/base/Log.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Tessaly::Brackwell {

class IGameService {
public:
    virtual ~IGameService() = default;
};

class ServiceLocator {
public:
    static ServiceLocator* Current();
    static void SetCurrent(std::unique_ptr<ServiceLocator> registry);
    // A new, empty registry becomes the current one.
    static void Initialize();

    template <typename T>
    void Register(T* service) {
        const std::string key = KeyOf<T>();
        if (services.count(key)) {
            engine::log::Error("Attempted to register service of type {} which is already registered with the {}.", key,
                               "ServiceLocator");
            return;
        }
        services.emplace(key, static_cast<IGameService*>(service));
    }

    // Takes ownership as well (services that are plain objects).
    template <typename T>
    void Register(std::unique_ptr<T> service) {
        T* raw = service.get();
        const std::size_t before = services.size();
        Register<T>(raw);
        if (services.size() != before) owned.push_back(std::unique_ptr<IGameService>(static_cast<IGameService*>(service.release())));
    }

    template <typename T>
    T& Get() const {
        const std::string key = KeyOf<T>();
        auto it = services.find(key);
        if (it == services.end()) {
            engine::log::Error("{} not registered with {}", key, "ServiceLocator");
            throw std::logic_error(key + " not registered with ServiceLocator");
        }
        return *dynamic_cast<T*>(it->second);
    }

    template <typename T>
    T* TryGet() const {
        auto it = services.find(KeyOf<T>());
        return it == services.end() ? nullptr : dynamic_cast<T*>(it->second);
    }

    template <typename T>
    static std::string KeyOf() {
        return SimpleName(T::kServiceName);
    }

private:
    static std::string SimpleName(std::string_view qualified);

    std::map<std::string, IGameService*> services;
    std::vector<std::unique_ptr<IGameService>> owned;
};

}  // namespace Tessaly::Brackwell
