/*
 * Runs simulated Java calls: JavaObject and JavaClass turn a call into a JavaCall, and
 * JavaVm::Invoke records it, finds the handler for its class and member, and runs it. Objects live
 * in one process-wide table as numbered handles; JavaResult and JavaObject each own at most one
 * handle and give it back through JavaVm::Release. That table, the class definitions and the call
 * log share one lock. Built-in classes are defined at the first Invoke or IsKnownClass, and again
 * by Reset. Failures come back as error text in the JavaResult.
 */
#include "device/android/JavaBridge.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace device {
namespace {

// Shared by the handles NewRef makes for one object, so a field set through one handle is seen
// through the others.
struct JavaObjectState {
    std::string className;
    // A JavaRef stored here is a plain number: destroying this object does not release that
    // handle.
    std::map<std::string, JavaValue> fields;
};

// Calls and fields share a table: a method and a field of the same name on one class would take
// the same slot, and the later definition wins.
struct ClassDef {
    JavaVm::Handler constructor;
    std::map<std::string, JavaVm::Handler> statics;
    std::map<std::string, JavaVm::Handler> methods;
};

struct VmState {
    // Recursive: handlers run under the lock and call back into the VM.
    std::recursive_mutex mutex;
    std::map<std::string, ClassDef> classes;
    // Kept across Reset, which runs them again.
    std::vector<std::function<void()>> builtIns;
    bool builtInsDefined = false;
    std::unordered_map<int, std::shared_ptr<JavaObjectState>> handles;
    // Starts at 1 because 0 means null. Reset does not rewind it, so a handle from before a Reset
    // cannot come to name a newer object.
    int nextHandle = 1;
    std::vector<JavaCall> calls;
};

// A function-local static is built at the first call, so static initialisers in other source files
// can reach it whatever their order.
VmState& Vm() {
    static VmState state;
    return state;
}

// Built-ins are defined on first use, so that stand-ins may register them from static initialisers.
VmState& ReadyVm() {
    VmState& vm = Vm();
    std::lock_guard lock(vm.mutex);
    if (!vm.builtInsDefined) {
        // Set before the loop, so a definer that calls Invoke or IsKnownClass does not start the
        // definitions again.
        vm.builtInsDefined = true;
        // Walks a copy because a definer may call AddBuiltIn, which grows the list. The newcomer
        // is run there at once, and being absent from the copy it runs once.
        for (const auto& define : std::vector(vm.builtIns))
            define();
    }
    // The lock ends with this return, so callers take it again before touching the state.
    return vm;
}

// The caller must hold the lock. Null, released and unknown handles all give nullptr.
std::shared_ptr<JavaObjectState> Lookup(VmState& vm, JavaRef ref) {
    const auto it = vm.handles.find(ref.handle);
    return it != vm.handles.end() ? it->second : nullptr;
}

} // namespace

std::string DescribeJavaValue(const JavaValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(std::int64_t i) const { return std::to_string(i) + "L"; }
        std::string operator()(float f) const { return std::to_string(f) + "f"; }
        std::string operator()(double d) const { return std::to_string(d); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const std::vector<std::string>& v) const {
            std::string out = "[";
            // The separator carries the next opening quote: the items a and b give ["a", "b"], and
            // an empty list gives [].
            for (size_t i = 0; i < v.size(); ++i)
                out += (i ? ", \"" : "\"") + v[i] + "\"";
            return out + "]";
        }
        std::string operator()(JavaRef r) const { return r.handle ? "object#" + std::to_string(r.handle) : "null"; }
    };
    return std::visit(Visitor{}, value);
}

// ---- JavaResult

JavaResult JavaResult::Error(std::string text) {
    JavaResult result;
    result._error = std::move(text);
    return result;
}

JavaResult::~JavaResult() {
    if (const JavaRef* ref = std::get_if<JavaRef>(&_value); ref && ref->handle) JavaVm::Release(*ref);
}

// The source is set to monostate because a moved-from variant would still hold its JavaRef, and
// its destructor would release the handle this result now owns.
JavaResult::JavaResult(JavaResult&& other) noexcept
    : _value(std::exchange(other._value, std::monostate{})), _error(std::move(other._error)) {}

JavaResult& JavaResult::operator=(JavaResult&& other) noexcept {
    if (this != &other) {
        if (const JavaRef* ref = std::get_if<JavaRef>(&_value); ref && ref->handle) JavaVm::Release(*ref);
        _value = std::exchange(other._value, std::monostate{});
        _error = std::move(other._error);
    }
    return *this;
}

// The As... readers do not convert between types: an int answer read here gives an empty string,
// the same as an error does.
std::string JavaResult::AsString() const {
    const std::string* s = std::get_if<std::string>(&_value);
    return s ? *s : std::string();
}

std::int32_t JavaResult::AsInt() const {
    const std::int32_t* i = std::get_if<std::int32_t>(&_value);
    return i ? *i : 0;
}

// Widens an int answer, so a handler may return either size. AsInt does not do the reverse: a
// 64-bit answer reads as 0 there.
std::int64_t JavaResult::AsLong() const {
    if (const std::int64_t* l = std::get_if<std::int64_t>(&_value)) return *l;
    return AsInt();
}

bool JavaResult::AsBool() const {
    const bool* b = std::get_if<bool>(&_value);
    return b && *b;
}

JavaObject JavaResult::TakeObject() {
    const JavaRef* ref = std::get_if<JavaRef>(&_value);
    if (!ref) return {};
    const JavaRef taken = *ref;
    // Cleared before the handover so this result's destructor leaves the handle alone. A second
    // TakeObject gives a null object.
    _value = std::monostate{};
    return JavaObject::Adopt(taken);
}

// ---- JavaObject

JavaObject::JavaObject(const std::string& className, std::vector<JavaValue> args) {
    JavaResult made = JavaVm::Invoke({JavaCallKind::NewObject, className, "<init>", std::move(args), 0});
    // On failure the handle stays 0 and the text is kept. On success the move assignment takes
    // over the handle from the temporary.
    if (!made.ok())
        _error = made.error();
    else
        *this = made.TakeObject();
}

// Takes over the caller's handle without adding one, so the caller must not release it as well.
JavaObject JavaObject::Adopt(JavaRef ref) {
    JavaObject object;
    object._ref = ref;
    return object;
}

JavaObject::JavaObject(JavaObject&& other) noexcept
    : _ref(std::exchange(other._ref, JavaRef{})), _error(std::move(other._error)) {}

JavaObject& JavaObject::operator=(JavaObject&& other) noexcept {
    if (this != &other) {
        Dispose();
        _ref = std::exchange(other._ref, JavaRef{});
        _error = std::move(other._error);
    }
    return *this;
}

// The class name is looked up at each call. For a null or released handle it is empty, and Invoke
// answers with the null-object error before it searches for a class.
JavaResult JavaObject::Call(const std::string& method, std::vector<JavaValue> args) const {
    return JavaVm::Invoke({JavaCallKind::Call, className(), method, std::move(args), _ref.handle});
}

JavaResult JavaObject::Get(const std::string& field) const {
    return JavaVm::Invoke({JavaCallKind::Get, className(), field, {}, _ref.handle});
}

std::string JavaObject::className() const { return JavaVm::ClassOf(_ref); }

void JavaObject::Dispose() {
    // The handle is zeroed as it is passed on, which makes a second Dispose, or the destructor
    // after one, do nothing.
    if (_ref.handle) JavaVm::Release(std::exchange(_ref, JavaRef{}));
}

// ---- JavaClass

JavaClass::JavaClass(std::string name) : _name(std::move(name)) {}

JavaResult JavaClass::CallStatic(const std::string& method, std::vector<JavaValue> args) const {
    return JavaVm::Invoke({JavaCallKind::CallStatic, _name, method, std::move(args), 0});
}

JavaResult JavaClass::GetStatic(const std::string& field) const {
    return JavaVm::Invoke({JavaCallKind::GetStatic, _name, field, {}, 0});
}

// A class holds no handle, so this just logs the release, once per JavaClass even when the
// destructor follows an explicit Dispose.
void JavaClass::Dispose() {
    if (_disposed) return;
    _disposed = true;
    VmState& vm = Vm();
    std::lock_guard lock(vm.mutex);
    vm.calls.push_back({JavaCallKind::ReleaseClass, _name, {}, {}, 0});
}

// ---- JavaVm

void JavaVm::DefineConstructor(const std::string& className, Handler handler) {
    // Naming a class in any of the three Define calls creates its entry. A handler set before the
    // built-ins have run is replaced if one of them defines the same member.
    VmState& vm = Vm();
    std::lock_guard lock(vm.mutex);
    vm.classes[className].constructor = std::move(handler);
}

void JavaVm::DefineStatic(const std::string& className, const std::string& member, Handler handler) {
    VmState& vm = Vm();
    std::lock_guard lock(vm.mutex);
    vm.classes[className].statics[member] = std::move(handler);
}

void JavaVm::DefineMethod(const std::string& className, const std::string& member, Handler handler) {
    VmState& vm = Vm();
    std::lock_guard lock(vm.mutex);
    vm.classes[className].methods[member] = std::move(handler);
}

void JavaVm::AddBuiltIn(std::function<void()> define) {
    VmState& vm = Vm();
    std::lock_guard lock(vm.mutex);
    vm.builtIns.push_back(define);
    // A registration that comes after the built-ins were defined takes effect now instead of
    // waiting for the next Reset.
    if (vm.builtInsDefined) define();
}

// Makes the bare object: no constructor handler runs, the class need not be defined, and nothing
// is logged.
JavaRef JavaVm::NewObject(const std::string& className) {
    VmState& vm = Vm();
    std::lock_guard lock(vm.mutex);
    const int handle = vm.nextHandle++;
    vm.handles[handle] = std::make_shared<JavaObjectState>(JavaObjectState{className, {}});
    return {handle};
}

JavaRef JavaVm::NewRef(JavaRef existing) {
    VmState& vm = Vm();
    std::lock_guard lock(vm.mutex);
    auto object = Lookup(vm, existing);
    if (!object) return {};
    // The new number needs its own Release; the object lives on until its last handle is gone.
    const int handle = vm.nextHandle++;
    vm.handles[handle] = std::move(object);
    return {handle};
}

std::string JavaVm::ClassOf(JavaRef ref) {
    VmState& vm = Vm();
    std::lock_guard lock(vm.mutex);
    const auto object = Lookup(vm, ref);
    return object ? object->className : std::string();
}

JavaValue JavaVm::GetField(JavaRef ref, const std::string& name) {
    VmState& vm = Vm();
    std::lock_guard lock(vm.mutex);
    const auto object = Lookup(vm, ref);
    // A missing object and a missing field both read as null.
    if (!object) return {};
    const auto it = object->fields.find(name);
    return it != object->fields.end() ? it->second : JavaValue{};
}

void JavaVm::SetField(JavaRef ref, const std::string& name, JavaValue value) {
    VmState& vm = Vm();
    std::lock_guard lock(vm.mutex);
    if (const auto object = Lookup(vm, ref)) object->fields[name] = std::move(value);
}

bool JavaVm::IsKnownClass(const std::string& className) {
    VmState& vm = ReadyVm();
    std::lock_guard lock(vm.mutex);
    return vm.classes.contains(className);
}

JavaResult JavaVm::Invoke(JavaCall call) {
    VmState& vm = ReadyVm();
    std::lock_guard lock(vm.mutex);
    // Logged before anything is resolved, so failed calls are recorded too, and calls made by a
    // handler follow the call that ran it.
    vm.calls.push_back(call);
    const bool onObject = call.kind == JavaCallKind::Call || call.kind == JavaCallKind::Get;
    // Checked ahead of the class search, since a dead handle has no class name to search for.
    if (onObject && !Lookup(vm, {call.handle}))
        return JavaResult::Error("java.lang.NullPointerException: " + call.member + " called on a null object");
    const auto cls = vm.classes.find(call.className);
    if (cls == vm.classes.end()) return JavaResult::Error("java.lang.ClassNotFoundException: " + call.className);
    const Handler* handler = nullptr;
    if (call.kind == JavaCallKind::NewObject) {
        if (cls->second.constructor) handler = &cls->second.constructor;
    } else {
        const auto& table = onObject ? cls->second.methods : cls->second.statics;
        if (const auto it = table.find(call.member); it != table.end()) handler = &it->second;
    }
    if (!handler) {
        const bool isField = call.kind == JavaCallKind::Get || call.kind == JavaCallKind::GetStatic;
        // A missing constructor of class a.B, for example, gives "java.lang.NoSuchMethodError:
        // a.B.<init>".
        return JavaResult::Error(
            std::string(isField ? "java.lang.NoSuchFieldError: " : "java.lang.NoSuchMethodError: ") + call.className +
            "." + call.member);
    }
    // The handler may define classes; copy it so the table can change under it.
    const Handler run = *handler;
    // Refers to the local call, not to the log entry, which can move when nested calls grow the
    // log.
    Context context{call, {call.handle}};
    return run(context);
}

void JavaVm::Release(JavaRef ref) {
    VmState& vm = Vm();
    std::lock_guard lock(vm.mutex);
    const auto it = vm.handles.find(ref.handle);
    // Null handles and handles already released are ignored and leave no record.
    if (it == vm.handles.end()) return;
    // The class name is read before the erase, which may destroy the object.
    vm.calls.push_back({JavaCallKind::Release, it->second->className, {}, {}, ref.handle});
    vm.handles.erase(it);
}

// Counts handles, not objects: one object with two handles counts as 2.
int JavaVm::LiveHandles() {
    VmState& vm = Vm();
    std::lock_guard lock(vm.mutex);
    return static_cast<int>(vm.handles.size());
}

std::vector<JavaCall> JavaVm::Calls() {
    VmState& vm = Vm();
    std::lock_guard lock(vm.mutex);
    return vm.calls;
}

void JavaVm::Reset() {
    VmState& vm = Vm();
    std::lock_guard lock(vm.mutex);
    vm.classes.clear();
    // JavaObjects still alive now hold stale handles; releasing them later finds nothing and logs
    // nothing.
    vm.handles.clear();
    vm.calls.clear();
    vm.builtInsDefined = false;
    // Takes the lock a second time on this thread, which the recursive mutex permits.
    ReadyVm();
}

} // namespace device
