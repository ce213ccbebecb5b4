/*
 * Loads scenes, templates, settings assets and raw bytes from the content folder. Names are
 * checked, turned into paths under root_, read and parsed, and a ContentReader then fills the
 * objects before it resolves their references. Templates and assets are cached by name and owned
 * here, while each scene is built anew and handed to the caller. A cached item is listed before
 * its references resolve and removed again if that fails. Loading errors are thrown as
 * ContentError, but LoadBytes returns an empty optional.
 */
#include "engine/content/ContentLibrary.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/content/ContentReader.h"
#include "engine/content/JsonText.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// The std::less<> comparator lets find take a string_view without building a string.
const std::map<std::string, int, std::less<>>& BuiltInLayers() {
    static const std::map<std::string, int, std::less<>> layers = {
        {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
    return layers;
}

// Names come from content and code, but they still must not walk out of the content folder.
bool IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // The <= matters for a trailing slash: for "a/" the second round starts at 2, finds an empty
    // segment and refuses the name. For "a/b" the start moves from 0 to 2 to 4 and the loop ends.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Gives each library in one run its own number, even when a new one is built at the address of an
// old one.
std::uint64_t NextSerial() {
    static std::uint64_t next = 1;
    return next++;
}

}  // namespace

// Both files are optional, but a malformed one throws from here, so no library comes into being.
// They are read in the body because they need root_.
ContentLibrary::ContentLibrary(std::filesystem::path root, const TypeRegistry& types)
    : root_(std::move(root)), serial_(NextSerial()), types_(types) {
    ReadBuildList();
    ReadLayers();
}

// Defined here, where Scene is a complete type, because the template stores delete their scenes
// through unique_ptr.
ContentLibrary::~ContentLibrary() = default;

// Names a file for messages relative to the folder above the root: with root /game/content,
// /game/content/settings/A.json is shown as content/settings/A.json. If no relative path can be
// made, the path is shown as it is.
std::string ContentLibrary::Label(const std::filesystem::path& file) const {
    std::error_code error;
    const std::filesystem::path relative =
        std::filesystem::relative(file, root_.parent_path(), error);
    return error || relative.empty() ? file.string() : relative.string();
}

std::filesystem::path ContentLibrary::PathOf(std::string_view folder, std::string_view name,
                                             std::string_view extension) const {
    // The extension is appended to the name as text, so a dot in the name survives: "Level.1"
    // becomes "Level.1.json".
    return root_ / folder / (std::string(name) + std::string(extension));
}

std::string ContentLibrary::ReadText(const std::filesystem::path& file) const {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        throw ContentError(Label(file), "", "the file is missing or cannot be read");
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

void ContentLibrary::ReadBuildList() {
    const std::filesystem::path file = root_ / "build.json";
    if (!std::filesystem::exists(file)) {
        return;
    }
    const nlohmann::json document = ParseJsonContent(ReadText(file), Label(file));
    const auto scenes = document.is_object() ? document.find("scenes") : document.end();
    // The iterator is dereferenced only in the last test, after the document is known to be an
    // object that has the key.
    if (!document.is_object() || scenes == document.end() || !scenes->is_array()) {
        throw ContentError(Label(file), "/scenes", "expected an array of scene names");
    }
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const nlohmann::json& name = (*scenes)[i];
        if (!name.is_string() || !IsSafeName(name.get<std::string>())) {
            throw ContentError(Label(file), fmt::format("/scenes/{}", i),
                               "expected a scene name, got " + DescribeJson(name));
        }
        // Keeps the order of the file, and a name listed twice is kept twice.
        sceneNames_.push_back(name.get<std::string>());
    }
}

void ContentLibrary::ReadLayers() {
    const std::filesystem::path file = root_ / "layers.json";
    if (!std::filesystem::exists(file)) {
        return;
    }
    const nlohmann::json document = ParseJsonContent(ReadText(file), Label(file));
    const auto layers = document.is_object() ? document.find("layers") : document.end();
    if (!document.is_object() || layers == document.end() || !layers->is_object()) {
        throw ContentError(Label(file), "/layers", "expected an object of layer names to numbers");
    }
    for (const auto& [name, index] : layers->items()) {
        // The range is checked on 64 bits before the value is narrowed: 4294967296 would otherwise
        // become 0 as an int. A number written as 1.0 is not an integer here and is refused.
        if (!index.is_number_integer() || index.get<std::int64_t>() < 0 ||
            index.get<std::int64_t>() >= kLayerCount) {
            throw ContentError(Label(file), "/layers/" + name,
                               fmt::format("expected a layer number 0..{}, got {}", kLayerCount - 1,
                                           DescribeJson(index)));
        }
        layers_[name] = index.get<int>();
    }
}

int ContentLibrary::LayerFromName(std::string_view name) const {
    // The project's own table is searched first, so layers.json can give a built-in name another
    // number. An unknown name gives -1.
    if (const auto it = layers_.find(name); it != layers_.end()) {
        return it->second;
    }
    const auto& builtIn = BuiltInLayers();
    if (const auto it = builtIn.find(name); it != builtIn.end()) {
        return it->second;
    }
    return -1;
}

std::string ContentLibrary::LayerName(int layer) const {
    // Uses the same precedence as LayerFromName. If two names in a table share a number, the first
    // in the map's sorted order is returned; a number without a name gives an empty string.
    for (const auto* table : {&layers_, &BuiltInLayers()}) {
        for (const auto& [name, index] : *table) {
            if (index == layer) {
                return name;
            }
        }
    }
    return {};
}

std::unique_ptr<Scene> ContentLibrary::BuildScene(std::string_view name, int buildIndex) {
    // Must come before PathOf, which joins the name to the root without checking it.
    if (!IsSafeName(name)) {
        throw ContentError(std::string(name), "", "not a valid scene name");
    }
    const std::filesystem::path file = PathOf("scenes", name, ".json");
    return BuildSceneFromText(ReadText(file), Label(file), std::string(name), buildIndex);
}

std::unique_ptr<Scene> ContentLibrary::BuildSceneFromText(std::string_view text,
                                                          const std::string& file, std::string name,
                                                          int buildIndex) {
    const nlohmann::json document = ParseJsonContent(text, file);
    auto scene = std::make_unique<Scene>(std::move(name), buildIndex);
    ContentReader reader(file, *this, types_);
    // References are resolved only after the whole document has been read, so they can point to
    // objects that come later in the text. If either step throws, the unique_ptr frees the
    // unfinished scene.
    reader.ReadScene(document, *scene);
    reader.ResolveAll();
    return scene;
}

// Returns the root object of a template, reading the file on first use. The object lives in a
// private scene kept in templates_, so the caller gets a reference and must not delete it. usedBy
// only adds to error messages.
GameObject& ContentLibrary::LoadTemplate(std::string_view name, std::string_view usedBy) {
    if (const auto it = templates_.find(name); it != templates_.end()) {
        return *it->second->GetRootGameObjects().front();
    }
    const std::string where = usedBy.empty() ? std::string() : fmt::format(" (used by {})", usedBy);
    if (!IsSafeName(name)) {
        throw ContentError(std::string(name), "", "not a valid template name" + where);
    }
    const std::filesystem::path file = PathOf("templates", name, ".json");
    // Reading a template can lead back here for the templates it contains. If A contains B and B
    // contains A, the second request for A finds its name still listed and stops the endless
    // recursion.
    if (templatesBeingRead_.contains(name)) {
        throw ContentError(Label(file), "", "the template contains itself" + where);
    }
    if (std::error_code error; !std::filesystem::exists(file, error)) {
        throw ContentError(Label(file), "", "no such template" + where);
    }
    const nlohmann::json document = ParseJsonContent(ReadText(file), Label(file));

    auto store = std::make_unique<Scene>("template " + std::string(name), -1);
    ContentReader reader(Label(file), *this, types_);
    // Lists the unfinished scene by plain pointer for TemplateForReference; store remains the
    // owner. The entry must go before store is moved away or destroyed.
    templatesBeingRead_.emplace(name, store.get());
    try {
        reader.ReadObject(document, *store, nullptr);
    } catch (...) {
        // Without this, a later attempt to load the template would be reported as containing
        // itself instead of showing the real error.
        templatesBeingRead_.erase(templatesBeingRead_.find(name));
        throw;
    }
    templatesBeingRead_.erase(templatesBeingRead_.find(name));

    // Listed before its references resolve, so the template may refer to itself.
    const std::string key(name);
    // This refers to the Scene on the heap, not to the map entry, so it stays valid when resolving
    // loads further templates.
    Scene& stored = *templates_.emplace(key, std::move(store)).first->second;
    try {
        reader.ResolveAll();
    } catch (...) {
        // Drops the half-resolved template, so the next request reads the file again instead of
        // finding it in the cache.
        templates_.erase(key);
        throw;
    }
    return *stored.GetRootGameObjects().front();
}

GameObject& ContentLibrary::TemplateForReference(std::string_view name, std::string_view usedBy) {
    // A reference, unlike containment, may point to a template that is still being read, so its
    // root is handed out early. The root has to exist before front() can be used; until then the
    // call goes to LoadTemplate, which reports the template as containing itself.
    if (const auto it = templatesBeingRead_.find(name);
        it != templatesBeingRead_.end() && it->second->RootCount() > 0) {
        return *it->second->GetRootGameObjects().front();
    }
    return LoadTemplate(name, usedBy);
}

// Returns the cached asset, or creates it from its type name and fills it from the optional
// "fields" object. Callers asking for the same name get the same object.
Asset& ContentLibrary::LoadAsset(std::string_view name) {
    if (const auto it = assets_.find(name); it != assets_.end()) {
        return *it->second;
    }
    if (!IsSafeName(name)) {
        throw ContentError(std::string(name), "", "not a valid asset name");
    }
    const std::filesystem::path file = PathOf("settings", name, ".json");
    const std::string label = Label(file);
    const nlohmann::json document = ParseJsonContent(ReadText(file), label);
    if (!document.is_object()) {
        throw ContentError(
            label, "/",
            "expected an asset {\"type\": ..., \"fields\": {...}}, got " + DescribeJson(document));
    }
    const auto typeName = document.find("type");
    // A missing or non-string "type" leaves the pointer null, so it shares the error below with an
    // unregistered name.
    const TypeInfo* type = typeName != document.end() && typeName->is_string()
                               ? types_.Find(typeName->get<std::string>())
                               : nullptr;
    if (type == nullptr || type->isComponent() || !type->CanCreate()) {
        throw ContentError(
            label, "/type",
            "expected the name of a registered asset type, got " +
                (typeName == document.end() ? std::string("nothing") : DescribeJson(*typeName)));
    }
    // Refusing other keys brings out a typo: "field" instead of "fields" would otherwise load an
    // asset without its settings and say nothing.
    for (const auto& [key, unused] : document.items()) {
        if (key != "type" && key != "fields") {
            throw ContentError(label, "/" + key, "unknown key (allowed: type, fields)");
        }
    }
    std::unique_ptr<Object> created = type->Create();
    auto* asset = dynamic_cast<Asset*>(created.get());
    if (asset == nullptr) {
        throw ContentError(label, "/type", type->name() + " is not an asset type");
    }
    // Ownership is given up only after the cast has succeeded; until then created still frees the
    // object if an error is thrown. The next line takes it over at once.
    created.release();
    std::unique_ptr<Asset> owned(asset);
    owned->name_ = std::string(name);

    ContentReader reader(label, *this, types_);
    if (const auto fields = document.find("fields"); fields != document.end()) {
        // Puts "fields" on the reader's path while the fields are read, and Pop takes it off again
        // before references resolve.
        reader.PushKey("fields");
        reader.ReadFields(*type, type->Cast(*owned), *fields);
        reader.Pop();
    }
    const std::string key(name);
    // Cached before resolving, so assets that refer to each other in a circle find this one
    // instead of loading it again without end.
    Asset& stored = *assets_.emplace(key, std::move(owned)).first->second;
    try {
        reader.ResolveAll();
    } catch (...) {
        // An asset whose references failed must not stay in the cache, where the next call would
        // return it as finished.
        assets_.erase(key);
        throw;
    }
    return stored;
}

// Gives the raw bytes of a file under Resources, uncached. A missing file gives nullopt without a
// log line, since a caller may just be probing for it; a bad name or a failed read is logged too.
// An empty file gives an empty vector, not nullopt.
std::optional<std::vector<std::uint8_t>> ContentLibrary::LoadBytes(std::string_view name) const {
    if (!IsSafeName(name)) {
        Log::Error("'{}' is not a valid resource name", name);
        return std::nullopt;
    }
    const std::filesystem::path file = PathOf("Resources", name, ".bytes");
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    // Read errors (a folder of that name, a failing disk) are thrown by the stream buffer, not
    // flagged on the stream.
    try {
        return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(stream)),
                                         std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure& failure) {
        Log::Error("{}: read failed: {}", Label(file), failure.what());
        return std::nullopt;
    }
}

}  // namespace engine
