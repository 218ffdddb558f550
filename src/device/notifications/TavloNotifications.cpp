/*
 * Implements a Java class for the bridge by recording what is asked of it. DefineTavloClass
 * attaches a handler to each Java method name; the handlers check their arguments and update one
 * shared TavloState under its mutex. RegisterAmazon also sends the platform id back to the object
 * that was named. Record returns a copy of what was collected, and Reset puts the state back to
 * its starting values.
 */
#include "device/notifications/TavloNotifications.h"

#include "device/android/Android.h"
#include "device/android/JavaBridge.h"

#include <mutex>

namespace device {
namespace {

struct TavloState {
    std::mutex mutex;
    std::string platformId = "stand-in-push-registration-id";
    TavloRecord record;
};

TavloState& State() {
    static TavloState state;
    return state;
}

// A missing argument or one that is not a string reads as empty text, so string parameters never
// cause a signature error by themselves.
std::string Text(const JavaVm::Context& c, size_t i) {
    if (i >= c.call.args.size()) return {};
    const std::string* s = std::get_if<std::string>(&c.call.args[i]);
    return s ? *s : std::string();
}

// Java widens nothing here: an int where an int is declared, a long where a long is.
template <typename T>
bool ArgAs(const JavaVm::Context& c, size_t i, T& out) {
    // On failure out keeps its value, so the caller must check the result before using it.
    if (i >= c.call.args.size()) return false;
    const T* v = std::get_if<T>(&c.call.args[i]);
    if (v) out = *v;
    return v != nullptr;
}

JavaResult Signature(const std::string& method) {
    return JavaResult::Error("java.lang.NoSuchMethodError: " + std::string(TavloNotifications::JavaClassName) + "." +
                             method + " with these argument types");
}

void DefineTavloClass() {
    const std::string cls = TavloNotifications::JavaClassName;
    // cls is a local, so the handler captures a copy that lasts after this function returns. Each
    // call creates a new object, but the record lives in State() and is common to all of them.
    JavaVm::DefineStatic(cls, "Instance",
                         [cls](JavaVm::Context&) -> JavaResult { return JavaValue{JavaVm::NewObject(cls)}; });
    JavaVm::DefineStatic(cls, "ClearNotifications", [](JavaVm::Context&) -> JavaResult {
        TavloState& s = State();
        std::lock_guard lock(s.mutex);
        // Clearing is only counted; unlike CancelAllNotifications it leaves the shown list alone.
        ++s.record.clearCount;
        return JavaValue{};
    });
    JavaVm::DefineStatic(cls, "ShowNotification", [](JavaVm::Context& c) -> JavaResult {
        TavloShownNotification n{Text(c, 0), Text(c, 1), Text(c, 2), Text(c, 3), Text(c, 4), Text(c, 5)};
        // The six texts are read before the count is checked, which works because Text accepts
        // missing arguments. Exactly 8 are needed, with a 32-bit id and a 64-bit time last; an id
        // passed as a long is refused and nothing is recorded.
        if (c.call.args.size() != 8 || !ArgAs(c, 6, n.id) || !ArgAs(c, 7, n.triggerMs))
            return Signature("ShowNotification");
        TavloState& s = State();
        std::lock_guard lock(s.mutex);
        // An id shown again replaces the earlier notification, as Android does.
        std::erase_if(s.record.shown, [&](const TavloShownNotification& old) { return old.id == n.id; });
        s.record.shown.push_back(std::move(n));
        return JavaValue{};
    });
    JavaVm::DefineStatic(cls, "CancelAllNotifications", [](JavaVm::Context&) -> JavaResult {
        TavloState& s = State();
        std::lock_guard lock(s.mutex);
        ++s.record.cancelAllCount;
        s.record.shown.clear();
        return JavaValue{};
    });
    JavaVm::DefineStatic(cls, "CancelNotification", [](JavaVm::Context& c) -> JavaResult {
        std::int32_t id = 0;
        if (!ArgAs(c, 0, id)) return Signature("CancelNotification");
        TavloState& s = State();
        std::lock_guard lock(s.mutex);
        // The id is noted even when no shown notification has it, and repeated cancels are listed
        // again.
        s.record.cancelled.push_back(id);
        std::erase_if(s.record.shown, [&](const TavloShownNotification& n) { return n.id == id; });
        return JavaValue{};
    });
    JavaVm::DefineMethod(cls, "RegisterAmazon", [](JavaVm::Context& c) -> JavaResult {
        const std::string object = Text(c, 0);
        std::string id;
        {
            // The lock covers only this block. The mutex is not recursive, so if the message led
            // back to one of these handlers on the same thread while it was held, that handler
            // would lock it a second time.
            TavloState& s = State();
            std::lock_guard lock(s.mutex);
            s.record.registeredObjects.push_back(object);
            id = s.platformId;
        }
        Android::SendMessageToObject(object, TavloNotifications::RegisteredMethod, id);
        return JavaValue{};
    });
    JavaVm::DefineMethod(cls, "UnregisterGoogle", [](JavaVm::Context&) -> JavaResult {
        TavloState& s = State();
        std::lock_guard lock(s.mutex);
        ++s.record.unregisterCount;
        return JavaValue{};
    });
}

// Initialising this constant is what hands DefineTavloClass to the bridge, during static
// initialisation; the comma expression just supplies a value for it.
const bool registered = (JavaVm::AddBuiltIn(&DefineTavloClass), true);

} // namespace

void TavloNotifications::SetPlatformId(const std::string& id) {
    TavloState& s = State();
    std::lock_guard lock(s.mutex);
    s.platformId = id;
}

TavloRecord TavloNotifications::Record() {
    TavloState& s = State();
    std::lock_guard lock(s.mutex);
    return s.record;
}

// Clears the counters as well as the lists, and undoes SetPlatformId. The id text must stay the
// same as the initial value in TavloState.
void TavloNotifications::Reset() {
    TavloState& s = State();
    std::lock_guard lock(s.mutex);
    s.record = {};
    s.platformId = "stand-in-push-registration-id";
}

} // namespace device
