#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Types.h"

// The ownership tree: an owner destroys what it owns, last created first.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner) : FOwner(AOwner) {}
    ~TComponent() override { DestroyComponents(); }
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int i) const { return FComponents[static_cast<size_t>(i)].get(); }

    std::string Name;

    // Creates a component owned by Owner; the owner's tree keeps it alive.
    template <class T, class... A>
    static T* Create(TComponent* Owner, A&&... args) {
        auto p = std::make_unique<T>(Owner, std::forward<A>(args)...);
        T* raw = p.get();
        Owner->FComponents.push_back(std::move(p));
        return raw;
    }

    // Destroys a component this one owns, before its owner's end.
    void FreeComponent(TComponent* c) {
        std::erase_if(FComponents, [c](const std::unique_ptr<TComponent>& p) { return p.get() == c; });
    }

protected:
    void DestroyComponents() {
        while (!FComponents.empty()) FComponents.pop_back();
    }

private:
    TComponent* FOwner;
    std::vector<std::unique_ptr<TComponent>> FComponents;
};
