#pragma once
#include <memory>
#include <string>
#include <typeinfo>

namespace KelLib::AssetManagement {
/// A designer-asset singleton per type T. The built-in resource store here is the content
/// catalogue loaded at start-up; with nothing loaded, Instance makes a fresh empty asset.
template <class T>
class Resource {
public:
    static inline const std::string DB_FOLDER = "DB/";
    static const std::string& assetName() {
        static const std::string n = typeid(T).name();
        return n;
    }
    static T* Instance() {
        if (!instance_) instance_ = std::make_unique<T>();
        return instance_.get();
    }
    /// Puts a loaded asset in place (the content loader).
    static void Set(std::unique_ptr<T> asset) { instance_ = std::move(asset); }
    void Unload() { instance_.reset(); }
    static void UnloadStatic() {
        if (instance_) instance_->Unload();
    }

private:
    static inline std::unique_ptr<T> instance_;
};
}  // namespace KelLib::AssetManagement
