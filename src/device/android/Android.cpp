/*
 * Simulates the Android services the game uses: permissions, toasts, vibration, the country code,
 * messages to scene objects, and the Java classes behind the application-settings screen. Requests
 * and messages are only queued when made; Update, called from outside, settles the permissions and
 * then delivers the messages. What the game asked for is kept in a record that Record copies out.
 * One mutex guards the shared state, and the Java classes are registered during static
 * initialization.
 */
#include "device/android/Android.h"

#include "device/android/JavaBridge.h"
#include "engine/core/Debug.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>

namespace device {
namespace {

struct AndroidState {
    std::recursive_mutex mutex;
    std::set<std::string> granted;
    std::map<std::string, PermissionAnswer> answers;
    std::vector<std::string> pendingRequests;
    std::optional<std::string> country;
    std::string packageName = "com.nauroar.app";
    Android::MessageSink sink;
    std::vector<ObjectMessage> queued;
    AndroidRecord record;
};

AndroidState& State() {
    static AndroidState state;
    return state;
}

// Gives an empty string for a value of another type, so callers need no check of their own.
std::string Text(const JavaValue& v) {
    const std::string* s = std::get_if<std::string>(&v);
    return s ? *s : std::string();
}

// An argument that was not passed reads as a default JavaValue, which lets the handlers below
// treat trailing arguments as optional.
JavaValue Arg(const JavaVm::Context& c, size_t i) { return i < c.call.args.size() ? c.call.args[i] : JavaValue{}; }

// The platform classes behind the application-settings screen.
void DefineActivityClasses() {
    // The activity keeps no state here, so each read may hand out a fresh object.
    JavaVm::DefineStatic(Android::PlayerClass, "currentActivity", [](JavaVm::Context&) -> JavaResult {
        return JavaValue{JavaVm::NewObject("android.app.Activity")};
    });
    JavaVm::DefineMethod("android.app.Activity", "getPackageName",
                         [](JavaVm::Context&) -> JavaResult { return JavaValue{Android::PackageName()}; });
    JavaVm::DefineMethod("android.app.Activity", "startActivity", [](JavaVm::Context& c) -> JavaResult {
        // Kept in a named variable because get_if returns a pointer into it.
        const JavaValue intentArg = Arg(c, 0);
        const JavaRef* intent = std::get_if<JavaRef>(&intentArg);
        if (!intent || JavaVm::ClassOf(*intent) != "android.content.Intent")
            return JavaResult::Error("java.lang.IllegalArgumentException: startActivity needs an Intent");
        // The intent's fields are copied at the moment of the start, so later changes to the
        // intent leave the record alone. A field of an unexpected type leaves the record's default
        // in place.
        StartedActivity started;
        started.action = Text(JavaVm::GetField(*intent, "action"));
        started.data = Text(JavaVm::GetField(*intent, "data"));
        const JavaValue categories = JavaVm::GetField(*intent, "categories");
        if (const auto* list = std::get_if<std::vector<std::string>>(&categories)) started.categories = *list;
        const JavaValue flags = JavaVm::GetField(*intent, "flags");
        if (const auto* f = std::get_if<std::int32_t>(&flags)) started.flags = *f;
        AndroidState& s = State();
        std::lock_guard lock(s.mutex);
        s.record.activitiesStarted.push_back(std::move(started));
        return JavaValue{};
    });
    JavaVm::DefineStatic("android.net.Uri", "fromParts", [](JavaVm::Context& c) -> JavaResult {
        const JavaRef uri = JavaVm::NewObject("android.net.Uri");
        // The parts "package" and "a.b" give "package:a.b"; a third part "x" makes it
        // "package:a.b#x", and an empty or absent one adds nothing.
        std::string text = Text(Arg(c, 0)) + ":" + Text(Arg(c, 1));
        if (const std::string fragment = Text(Arg(c, 2)); !fragment.empty()) text += "#" + fragment;
        JavaVm::SetField(uri, "text", text);
        return JavaValue{uri};
    });
    JavaVm::DefineMethod("android.net.Uri", "toString",
                         [](JavaVm::Context& c) -> JavaResult { return JavaVm::GetField(c.self, "text"); });
    JavaVm::DefineConstructor("android.content.Intent", [](JavaVm::Context& c) -> JavaResult {
        const JavaRef intent = JavaVm::NewObject("android.content.Intent");
        JavaVm::SetField(intent, "action", Text(Arg(c, 0)));
        const JavaValue uriArg = Arg(c, 1);
        // The intent takes over the Uri's text rather than the reference, so startActivity can
        // read data as a plain string.
        if (const JavaRef* uri = std::get_if<JavaRef>(&uriArg))
            JavaVm::SetField(intent, "data", JavaVm::GetField(*uri, "text"));
        // The list must exist from the start: addCategory fetches it with std::get, which throws
        // if the field holds another type.
        JavaVm::SetField(intent, "categories", std::vector<std::string>{});
        JavaVm::SetField(intent, "flags", std::int32_t{0});
        return JavaValue{intent};
    });
    JavaVm::DefineMethod("android.content.Intent", "addCategory", [](JavaVm::Context& c) -> JavaResult {
        JavaValue categories = JavaVm::GetField(c.self, "categories");
        std::get<std::vector<std::string>>(categories).push_back(Text(Arg(c, 0)));
        // The list was changed in a local value, so it has to be stored back.
        JavaVm::SetField(c.self, "categories", categories);
        // Returns a new reference to the same intent, which allows chained calls as in Java.
        return JavaValue{JavaVm::NewRef(c.self)};
    });
    JavaVm::DefineMethod("android.content.Intent", "setFlags", [](JavaVm::Context& c) -> JavaResult {
        const JavaValue flags = Arg(c, 0);
        // Only a 32-bit int is accepted, since startActivity reads the flags back as that type.
        // The new value replaces the old flags and is not combined with them.
        if (!std::holds_alternative<std::int32_t>(flags))
            return JavaResult::Error("java.lang.NoSuchMethodError: android.content.Intent.setFlags needs an int");
        JavaVm::SetField(c.self, "flags", flags);
        return JavaValue{JavaVm::NewRef(c.self)};
    });
}

// The comma expression exists to run the registration while this constant is initialized.
const bool registered = (JavaVm::AddBuiltIn(&DefineActivityClasses), true);

} // namespace

bool Android::HasUserAuthorizedPermission(const std::string& permission) {
    AndroidState& s = State();
    std::lock_guard lock(s.mutex);
    return s.granted.contains(permission);
}

// Each request is recorded, even for a permission already granted, but only one not yet granted
// waits for an answer. The grant itself can come no earlier than the next Update.
void Android::RequestUserPermission(const std::string& permission) {
    AndroidState& s = State();
    std::lock_guard lock(s.mutex);
    s.record.permissionRequests.push_back(permission);
    if (!s.granted.contains(permission)) s.pendingRequests.push_back(permission);
}

void Android::ShowToast(const std::string& text) {
    AndroidState& s = State();
    std::lock_guard lock(s.mutex);
    s.record.toasts.push_back(text);
}

// "de_at.UTF-8" gives "AT", while "C", which has no underscore, gives an empty string.
std::string Android::CountryFromLocaleName(const std::string& locale) {
    // language[_COUNTRY][.codeset][@modifier]
    const auto underscore = locale.find('_');
    if (underscore == std::string::npos) return {};
    std::string country;
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (size_t i = underscore + 1; i < locale.size() && locale[i] != '.' && locale[i] != '@'; ++i)
        country.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i]))));
    return country;
}

std::string Android::DefaultCountryCode() {
    {
        AndroidState& s = State();
        std::lock_guard lock(s.mutex);
        // A country that was set wins over the environment, even when it is empty.
        if (s.country) return *s.country;
    }
    // The order in which the C library settles the character-type locale.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable that is not empty decides, even if it names no country: with LC_ALL
        // as "C" and LANG as "de_DE" the result is empty.
        if (value && *value) return CountryFromLocaleName(value);
    }
    return {};
}

void Android::Vibrate() {
    AndroidState& s = State();
    std::lock_guard lock(s.mutex);
    // The flag tells the plain call from the timed one: Vibrate() records {true, 0} and
    // Vibrate(40) records {false, 40}.
    s.record.haptics.push_back({true, 0});
}

void Android::Vibrate(int milliseconds) {
    AndroidState& s = State();
    std::lock_guard lock(s.mutex);
    s.record.haptics.push_back({false, milliseconds});
}

std::string Android::PackageName() {
    AndroidState& s = State();
    std::lock_guard lock(s.mutex);
    return s.packageName;
}

void Android::SetMessageSink(MessageSink sink) {
    AndroidState& s = State();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
}

void Android::SendMessageToObject(const std::string& object, const std::string& method, const std::string& message) {
    AndroidState& s = State();
    std::lock_guard lock(s.mutex);
    s.queued.push_back({object, method, message});
}

// Works in two steps: under the lock it settles permission requests and takes the queued messages,
// then it delivers them with the lock released. Permissions granted in this call are therefore
// already visible to the receivers.
void Android::Update() {
    AndroidState& s = State();
    std::vector<ObjectMessage> deliver;
    MessageSink sink;
    {
        std::lock_guard lock(s.mutex);
        std::vector<std::string> stillOpen;
        for (const std::string& permission : s.pendingRequests) {
            const auto it = s.answers.find(permission);
            // A permission without a configured answer counts as NoAnswer and stays pending from
            // frame to frame. An answer other than Grant or NoAnswer closes the request without
            // granting it.
            const PermissionAnswer answer = it != s.answers.end() ? it->second : PermissionAnswer::NoAnswer;
            if (answer == PermissionAnswer::Grant)
                s.granted.insert(permission);
            else if (answer == PermissionAnswer::NoAnswer)
                stillOpen.push_back(permission);
        }
        s.pendingRequests = std::move(stillOpen);
        // Messages sent while these are delivered wait for the next frame.
        deliver.swap(s.queued);
        // Delivery uses this copy, so a receiver that sets another sink changes it from the next
        // Update on.
        sink = s.sink;
    }
    for (const ObjectMessage& m : deliver) {
        if (!sink) {
            engine::Debug::LogWarning("Android: no receiver for messages to scene objects; \"" + m.method +
                                      "\" for \"" + m.object + "\" is dropped.");
            // A dropped message is not entered in the delivery record.
            continue;
        }
        {
            // Locked for the record entry only, so other threads are not held up while the
            // receiver runs.
            std::lock_guard lock(s.mutex);
            s.record.messagesDelivered.push_back(m);
        }
        sink(m.object, m.method, m.message);
    }
}

// Takes effect at the next Update, also for requests already waiting. It does not withdraw a
// permission granted earlier.
void Android::SetPermissionAnswer(const std::string& permission, PermissionAnswer answer) {
    AndroidState& s = State();
    std::lock_guard lock(s.mutex);
    s.answers[permission] = answer;
}

// Changes the grant at once and leaves pending requests alone, so a withdrawn permission returns
// at the next Update if a request is open and its answer is Grant.
void Android::SetPermissionGranted(const std::string& permission, bool granted) {
    AndroidState& s = State();
    std::lock_guard lock(s.mutex);
    if (granted)
        s.granted.insert(permission);
    else
        s.granted.erase(permission);
}

// Passing nullopt hands the choice back to the environment variables.
void Android::SetCountryCode(std::optional<std::string> country) {
    AndroidState& s = State();
    std::lock_guard lock(s.mutex);
    s.country = std::move(country);
}

void Android::SetPackageName(const std::string& name) {
    AndroidState& s = State();
    std::lock_guard lock(s.mutex);
    s.packageName = name;
}

AndroidRecord Android::Record() {
    AndroidState& s = State();
    std::lock_guard lock(s.mutex);
    return s.record;
}

// The message sink and the package name stay as they were set.
void Android::Reset() {
    AndroidState& s = State();
    {
        std::lock_guard lock(s.mutex);
        s.granted.clear();
        s.answers.clear();
        s.pendingRequests.clear();
        s.country.reset();
        s.queued.clear();
        s.record = {};
    }
    // Called after the lock is released, so the state's mutex is not held while the Java side
    // resets.
    JavaVm::Reset();
}

} // namespace device
