#pragma once
// Calls into Android platform classes by name, as the phone's bridge offers them: class-level calls and
// fields, objects made and called, handles released. Here the Java side is simulated: classes are sets of
// handlers the stand-ins define, and every call is recorded for tests.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace device {

// A handle to a Java object; 0 is null. Borrowed when passed as an argument.
struct JavaRef {
    int handle = 0;
    bool operator==(const JavaRef&) const = default;
};

using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                               std::vector<std::string>, JavaRef>;

std::string DescribeJavaValue(const JavaValue& value);

class JavaObject;

// The answer of a call: a value, or the Java exception's text ("java.lang.NoSuchMethodError: ...").
// A returned object belongs to the result until taken; an untaken one is released with the result.
class JavaResult {
public:
    JavaResult() = default;
    JavaResult(JavaValue value) : _value(std::move(value)) {}
    static JavaResult Error(std::string text);
    ~JavaResult();
    JavaResult(JavaResult&& other) noexcept;
    JavaResult& operator=(JavaResult&& other) noexcept;
    JavaResult(const JavaResult&) = delete;
    JavaResult& operator=(const JavaResult&) = delete;

    bool ok() const { return _error.empty(); }
    const std::string& error() const { return _error; }
    const JavaValue& value() const { return _value; }
    std::string AsString() const;
    std::int32_t AsInt() const;
    std::int64_t AsLong() const;
    bool AsBool() const;
    // Takes ownership of the returned object (a null object when none was returned).
    JavaObject TakeObject();

private:
    JavaValue _value;
    std::string _error;
};

// An owned handle to a Java object, released when disposed or destroyed.
class JavaObject {
public:
    JavaObject() = default;
    // new className(args...); on failure the object is null and error() says why.
    explicit JavaObject(const std::string& className, std::vector<JavaValue> args = {});
    static JavaObject Adopt(JavaRef ref);
    ~JavaObject() { Dispose(); }
    JavaObject(JavaObject&& other) noexcept;
    JavaObject& operator=(JavaObject&& other) noexcept;
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;

    JavaResult Call(const std::string& method, std::vector<JavaValue> args = {}) const;
    JavaResult Get(const std::string& field) const;
    bool IsNull() const { return _ref.handle == 0; }
    JavaRef ref() const { return _ref; }
    std::string className() const;
    const std::string& error() const { return _error; }
    void Dispose();

private:
    JavaRef _ref;
    std::string _error;
};

// A Java class by name, for class-level calls and fields.
class JavaClass {
public:
    explicit JavaClass(std::string name);
    ~JavaClass() { Dispose(); }
    JavaClass(const JavaClass&) = delete;
    JavaClass& operator=(const JavaClass&) = delete;

    JavaResult CallStatic(const std::string& method, std::vector<JavaValue> args = {}) const;
    JavaResult GetStatic(const std::string& field) const;
    const std::string& name() const { return _name; }
    void Dispose();

private:
    std::string _name;
    bool _disposed = false;
};

enum class JavaCallKind { NewObject, CallStatic, GetStatic, Call, Get, Release, ReleaseClass };

struct JavaCall {
    JavaCallKind kind;
    std::string className;
    std::string member;
    std::vector<JavaValue> args;
    int handle = 0; // the object called or released
};

// The simulated Java side.
class JavaVm {
public:
    struct Context {
        const JavaCall& call;
        JavaRef self; // the object a method is called on; null for class-level members
    };
    using Handler = std::function<JavaResult(Context&)>;

    // What a class does: its constructor, class-level members (calls and fields) and methods.
    static void DefineConstructor(const std::string& className, Handler handler);
    static void DefineStatic(const std::string& className, const std::string& member, Handler handler);
    static void DefineMethod(const std::string& className, const std::string& member, Handler handler);
    // Stand-ins add their classes here; they are defined again after each Reset.
    static void AddBuiltIn(std::function<void()> define);

    // For handlers: a new object, or one more handle to an existing object. The caller owns the handle.
    static JavaRef NewObject(const std::string& className);
    static JavaRef NewRef(JavaRef existing);
    static std::string ClassOf(JavaRef ref);
    // Per-object state the handlers keep (an intent's action, a uri's text).
    static JavaValue GetField(JavaRef ref, const std::string& name);
    static void SetField(JavaRef ref, const std::string& name, JavaValue value);
    static bool IsKnownClass(const std::string& className);

    static JavaResult Invoke(JavaCall call);
    static void Release(JavaRef ref);
    static int LiveHandles();
    static std::vector<JavaCall> Calls();
    // Forgets objects, handles and records; the built-in classes are defined afresh.
    static void Reset();
};

} // namespace device
