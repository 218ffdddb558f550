/*
 * Exercises remote calls, view ids, instantiation from templates and state streams within a single
 * process. Most tests build an object that carries a NetworkView and a receiver which writes down
 * each call as text. A call made on the view is matched by name to the methods that the object's
 * components registered, runs before RPC returns, and can be read back from the receiver at once.
 * Failures show up as a false or null result together with an error in the captured log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkView.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace engine::net;

namespace {

// Turns each remote call into a line of text, so that a test can check the method, the argument
// values and the order in one comparison.
class NetReceiver : public NetworkBehaviour {
    NAURO_TYPE(NetReceiver, NetworkBehaviour)
public:
    std::vector<std::string> calls;
    void RPCDamage(int damage, int group, bool skipAnimation) {
        // Arguments 12, -1 and true give "damage 12 -1 skip".
        calls.push_back("damage " + std::to_string(damage) + " " + std::to_string(group) + " " +
                        (skipAnimation ? "skip" : "play"));
    }
    void RPCDodge(bool skipAnimation) { calls.push_back(std::string("dodge ") + (skipAnimation ? "skip" : "play")); }
    // Only x of the position is kept, and std::to_string prints six decimals, so x = 2 reads
    // "2.000000".
    void RPCSetState(std::string state, Vector3 at) { calls.push_back(state + " " + std::to_string(at.x)); }
    static void Describe(TypeBuilder<NetReceiver>& t) {
        // The string is the name that callers hand to RPC, so renaming a method here means
        // changing those calls too.
        t.Method("RPCDamage", &NetReceiver::RPCDamage);
        t.Method("RPCDodge", &NetReceiver::RPCDodge);
        t.Method("RPCSetState", &NetReceiver::RPCSetState);
    }
};

// Registers the same name as NetReceiver, to show that one call reaches both. It derives from
// plain Component, so receiving calls does not depend on NetworkBehaviour.
class NetSecondReceiver : public Component {
    NAURO_TYPE(NetSecondReceiver, Component)
public:
    int dodges = 0;
    void RPCDodge(bool) { ++dodges; }
    static void Describe(TypeBuilder<NetSecondReceiver>& t) { t.Method("RPCDodge", &NetSecondReceiver::RPCDodge); }
};

class NetworkTest : public nauro::test::EngineTest {
protected:
    // Builds an active object with a view and a receiver. A viewId of 0 asks for a generated id,
    // while another value is requested as a fixed one.
    GameObject* MakeNetworked(const char* name, int viewId = 0) {
        GameObject* go = GameObject::Create(name);
        // The object stays inactive while it is put together, so the view has its id before it
        // wakes; the id can only be set once AddComponent has returned.
        go->SetActive(false);
        go->AddComponent<NetworkView>()->viewID = viewId;
        go->AddComponent<NetReceiver>();
        go->SetActive(true);
        return go;
    }
};

TEST_F(NetworkTest, OfflineModeMakesTheLayerConnectedAndThisDeviceTheMaster) {
    EXPECT_FALSE(Network::IsConnected());
    // The device is already master before offline mode is on; only the connection state changes
    // below.
    EXPECT_TRUE(Network::IsMasterClient());
    Network::SetOfflineMode(true);
    EXPECT_TRUE(Network::IsOfflineMode());
    EXPECT_TRUE(Network::IsConnected());
    EXPECT_TRUE(Network::IsConnectedAndReady());
}

TEST_F(NetworkTest, RemoteCallsReachTheRegisteredMethodWithTheirArgumentsAtOnce) {
    GameObject* go = MakeNetworked("Ghost");
    go->AddComponent<NetSecondReceiver>();
    NetworkView* view = go->GetComponent<NetworkView>();
    auto* receiver = go->GetComponent<NetReceiver>();

    struct Case {
        RpcTarget target;
        bool runsHere;
    };
    // Offline, this device is the master and the only member. Targets that include it run the
    // method here, whether buffered or sent through the server; the two Others targets leave it
    // out.
    const Case cases[] = {{RpcTarget::All, true},
                          {RpcTarget::AllBuffered, true},
                          {RpcTarget::MasterClient, true},
                          {RpcTarget::AllViaServer, true},
                          {RpcTarget::AllBufferedViaServer, true},
                          {RpcTarget::Others, false},
                          {RpcTarget::OthersBuffered, false}};
    for (const Case& c : cases) {
        // Cleared for each row, so that the count and calls[0] belong to this target alone.
        receiver->calls.clear();
        // RPC returns whether a method ran here. False for the Others targets is no failure, which
        // the error count of 0 at the end confirms.
        EXPECT_EQ(view->RPC("RPCDamage", c.target, 12, -1, true), c.runsHere);
        EXPECT_EQ(receiver->calls.size(), c.runsHere ? 1u : 0u) << static_cast<int>(c.target);
        if (c.runsHere) {
            EXPECT_EQ(receiver->calls[0], "damage 12 -1 skip");
        }
    }
    // Every component of the object that registers the name receives it.
    EXPECT_TRUE(view->RPC("RPCDodge", RpcTarget::All, false));
    EXPECT_EQ(receiver->calls.back(), "dodge play");
    EXPECT_EQ(go->GetComponent<NetSecondReceiver>()->dodges, 1);
    // A string literal has to arrive in a method that takes std::string.
    EXPECT_TRUE(view->RPC("RPCSetState", RpcTarget::AllBuffered, "Idle", Vector3(2, 0, 0)));
    EXPECT_EQ(receiver->calls.back(), "Idle 2.000000");
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(NetworkTest, UnknownNamesAndUnfitArgumentsAreLoggedErrors) {
    NetworkView* view = MakeNetworked("Ghost", 7)->GetComponent<NetworkView>();
    EXPECT_FALSE(view->RPC("RPCNoSuchCall", RpcTarget::All));
    EXPECT_TRUE(log.Contains(LogType::Error, "Remote call \"RPCNoSuchCall\" reaches no method on \"Ghost\" (view 7)"));
    // One argument is given where the method takes three, so the call is refused as a whole and
    // the log names the component, the method and the expected count.
    EXPECT_FALSE(view->RPC("RPCDamage", RpcTarget::All, std::string("lots")));
    EXPECT_TRUE(log.Contains(LogType::Error, "NetReceiver.RPCDamage takes 3 argument(s)"));
}

TEST_F(NetworkTest, ViewsAreFoundByIdUntilDestroyed) {
    GameObject* fixed = MakeNetworked("Fixed", 5);
    GameObject* a = MakeNetworked("A");
    GameObject* b = MakeNetworked("B");
    const int idA = a->GetComponent<NetworkView>()->ViewID();
    // Generated ids follow creation order from 1001, and the fixed id 5 does not use one up.
    // Creating another view earlier in this test would shift the numbers.
    EXPECT_EQ(idA, 1001);
    EXPECT_EQ(b->GetComponent<NetworkView>()->ViewID(), 1002);
    EXPECT_EQ(NetworkView::Find(5), fixed->GetComponent<NetworkView>());
    EXPECT_EQ(NetworkView::Find(idA), a->GetComponent<NetworkView>());
    EXPECT_EQ(NetworkView::Find(99), nullptr);

    // A duplicate scene id is an error and gets a fresh one.
    GameObject* twin = MakeNetworked("Twin", 5);
    EXPECT_TRUE(log.Contains(LogType::Error, "view id 5 is already used by \"Fixed\""));
    // The first owner keeps id 5, and the twin takes the next generated id after 1002.
    EXPECT_EQ(twin->GetComponent<NetworkView>()->ViewID(), 1003);

    Network::Destroy(a);
    // Lookup is checked after a frame has passed, when the destruction has been carried out.
    StepFrames(1);
    EXPECT_EQ(NetworkView::Find(idA), nullptr);
    EXPECT_EQ(NetworkView::Find(5), fixed->GetComponent<NetworkView>());
}

TEST_F(NetworkTest, NetworkedComponentsKnowTheirView) {
    GameObject* go = MakeNetworked("Ghost");
    EXPECT_TRUE(go->GetComponent<NetReceiver>()->HasNetworkView());
    GameObject* plain = GameObject::Create("Plain");
    EXPECT_FALSE(plain->AddComponent<NetReceiver>()->HasNetworkView());
    // The view arrives after the receiver here, so the answer must not be fixed at the moment the
    // receiver is added.
    plain->AddComponent<NetworkView>();
    EXPECT_TRUE(plain->GetComponent<NetReceiver>()->HasNetworkView());
}

TEST_F(NetworkTest, InstantiateByTemplateNameRegistersViewsAndMissingNamesAreErrors) {
    const auto root = std::filesystem::temp_directory_path() / "nauro_net_test";
    std::filesystem::create_directories(root / "Net");
    // The temporary stream closes the file at the end of this statement, so the JSON is complete
    // on disk before the template is loaded.
    std::ofstream(root / "Net" / "NetworkedGhost.json") << R"({
        "$type": "Template",
        "root": {
            "name": "NetworkedGhost",
            "components": [{ "$type": "NetworkView" }, { "$type": "NetReceiver" }],
            "children": [{ "name": "Hidden", "active": false, "components": [{ "$type": "NetworkView" }] }]
        }
    })";
    // Template names are relative to a root and leave out the extension: "Net/NetworkedGhost"
    // stands for Net/NetworkedGhost.json.
    Resources::AddRoot(root);

    GameObject* copy = Network::Instantiate("Net/NetworkedGhost", {1, 0, 2}, QuaternionIdentity);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "NetworkedGhost(Clone)");
    EXPECT_EQ(copy->GetTransform().GetPosition(), Vector3(1, 0, 2));
    // The inactive child's view is known by id although it has not woken.
    ASSERT_NE(copy->GetTransform().Find("Hidden"), nullptr);
    GameObject* child = &copy->GetTransform().Find("Hidden")->GetGameObject();
    EXPECT_FALSE(child->IsActiveInHierarchy());
    const int childId = child->GetComponent<NetworkView>()->ViewID();
    // The template gives no view id, so a positive one shows that an id was generated for the
    // child as well.
    EXPECT_GT(childId, 0);
    EXPECT_EQ(NetworkView::Find(childId), child->GetComponent<NetworkView>());
    EXPECT_TRUE(copy->GetComponent<NetworkView>()->RPC("RPCDodge", RpcTarget::AllBuffered, true));

    EXPECT_EQ(Network::Instantiate("Net/NoSuchGhost", {}, QuaternionIdentity), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Network.Instantiate: no template \"Net/NoSuchGhost\""));
}

TEST_F(NetworkTest, ObservedStateStreamsKeepOrder) {
    // The flag opens the stream for writing, yet the same object is then read back, so no second
    // stream is needed.
    StateStream stream(true);
    stream.SendNext(Value(42));
    stream.SendNext(Value(std::string("x")));
    EXPECT_TRUE(stream.IsWriting());
    EXPECT_EQ(std::get<int>(stream.ReceiveNext()), 42);
    EXPECT_EQ(std::get<std::string>(stream.ReceiveNext()), "x");
    // Reading past the last value yields an empty Value instead of failing; the earlier std::get
    // calls would throw if a type did not match.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(stream.ReceiveNext()));
}

} // namespace
