/*
 * Checks what comes out when prefab files and single JSON values are turned into nodes, fields and
 * references, and what the loader says when they are wrong. Tests that read a finished tree mostly
 * use Build from the fixture, which loads a prefab and makes a detached copy of it; those that
 * need a live scene create one first and call Resources::Instantiate. The colour, integer and
 * number-range tests skip the resource folder and hand JSON directly to FieldCodec or NodeLoader
 * with a LoadContext, which collects the error. Errors are matched as "file: /path: message", so
 * the wording and the path are part of what is tested.
 */
#include "TestTypes.h"

#include "engine/core/Node.h"
#include "engine/resources/LoadContext.h"
#include "engine/resources/NodeLoader.h"

using ::testing::HasSubstr;

namespace {

TEST_F(ResourcesTest, EveryFieldKindIsReadFromAPrefab) {
    std::string error;
    auto root = Build("Mirelo/Prefabs/AllFields", &error);
    // Asserted, since everything below dereferences root; on failure the loader's own message is
    // printed.
    ASSERT_TRUE(root) << error;
    EXPECT_EQ(root->name, "Root");
    EXPECT_EQ(root->tag, "Player");
    EXPECT_EQ(root->layer, Layers::UI);
    EXPECT_EQ(root->GetLocalPosition(), Vec3(1, 2, 0));
    EXPECT_FLOAT_EQ(root->GetLocalRotation(), 90);
    EXPECT_EQ(root->GetLocalScale(), Vec3(2, 2, 2));

    auto* p = root->GetComponent<Probe>();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -7);
    // Above the 32-bit range, so this only passes if the value is read as a full int64_t.
    EXPECT_EQ(p->big, 9000000000LL);
    EXPECT_EQ(p->u, 42u);
    EXPECT_FLOAT_EQ(p->f, 1.5f);
    EXPECT_DOUBLE_EQ(p->d, 0.25);
    EXPECT_EQ(p->text, "hello");
    EXPECT_EQ(p->keep, "kept");   // null leaves the field as it is
    EXPECT_EQ(p->v2, Vec2(3, 4));
    EXPECT_EQ(p->v3, Vec3(5, 6, 7));
    EXPECT_EQ(p->color, Color(1, 0, 0, 1));   // 0..255 form, alpha optional
    EXPECT_EQ(p->hex, Color::Rgb255(0, 255, 0, 128));
    // Mood_Angry is 2 although it is the second enumerator, so a reader that went by position
    // would give 1 here.
    EXPECT_EQ(p->mood, Mood_Angry);
    EXPECT_EQ(p->weather, Weather::Rain);
    EXPECT_EQ(p->list, (std::vector<int>{1, 2, 3}));

    Node* panel = root->Find("Panel");
    Node* reward = root->Find("Panel/Reward");
    ASSERT_TRUE(panel && reward);
    // Panel being inactive also matters to AwakeRunsAfterEveryFieldAndReferenceIsSet, which loads
    // the same prefab and expects nothing below Panel to wake.
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(reward->GetLocalPosition(), Vec3(0, 1, 2));
    EXPECT_FLOAT_EQ(reward->GetLocalEulerAngles().z, 45);
    EXPECT_EQ(reward->GetLocalScale(), Vec3(1, 3, 1));   // [x, y] keeps z

    // References are compared as pointers into this very tree: a Ref left pointing at another copy
    // of the prefab would fail even if the nodes looked alike.
    EXPECT_EQ(p->target.Get(), reward);
    EXPECT_EQ(p->self.Get(), root.get());
    EXPECT_EQ(p->rootRef.Get(), root.get());
    ASSERT_EQ(p->targets.size(), 2u);
    EXPECT_EQ(p->targets[0].Get(), panel);
    EXPECT_EQ(p->targets[1].Get(), reward);
    EXPECT_EQ(p->peer.Get(), reward->GetComponent<Probe>());
    EXPECT_EQ(p->firstPeer.Get(), reward->GetComponent<Probe>());
    // The root's own Probe says "hello", so this also shows that peer did not settle on the Probe
    // that holds it.
    EXPECT_EQ(p->peer->text, "reward");

    ASSERT_TRUE(p->sprite);
    EXPECT_EQ(p->sprite->Key(), "TestUI#a");
    ASSERT_TRUE(p->prefab);
    EXPECT_EQ(p->prefab->Path(), "Mirelo/Prefabs/Diamond");
    EXPECT_EQ(p->prefab, Resources::LoadPrefab("Mirelo/Prefabs/Diamond"));   // shared through the cache
}

TEST_F(ResourcesTest, ColourFormsAgree) {
    struct Case { Json value; Color expected; };
    // Arrays come in two scales. [1, 0.5, 0] is taken as it stands and gets alpha 1, while [255,
    // 0, 51, 102] is in 0..255 form, so 51 becomes 51/255 = 0.2 and the alpha 102/255 = 0.4. In
    // the hex forms 80 is 128 and a fourth pair is the alpha, 40 being 64; upper and lower case
    // digits both work.
    const Case cases[] = {
        {Json::parse("[1, 0.5, 0]"), Color(1, 0.5f, 0, 1)},
        {Json::parse("[0, 0, 1, 0.25]"), Color(0, 0, 1, 0.25f)},
        {Json::parse("[255, 0, 51, 102]"), Color::Rgb255(255, 0, 51, 102)},
        {"#FF8000", Color::Rgb255(255, 128, 0)},
        {"#ff800040", Color::Rgb255(255, 128, 0, 64)},
    };
    for (const auto& c : cases) {
        // A new context for each case, so an error from one value cannot be mistaken for the next
        // one's.
        LoadContext ctx("Test");
        Color out;
        ASSERT_TRUE(FieldCodec<Color>::Read(out, c.value, ctx)) << c.value.dump() << ": " << ctx.Error();
        EXPECT_NEAR(out.r, c.expected.r, 1e-6) << c.value.dump();
        EXPECT_NEAR(out.g, c.expected.g, 1e-6) << c.value.dump();
        EXPECT_NEAR(out.b, c.expected.b, 1e-6) << c.value.dump();
        EXPECT_NEAR(out.a, c.expected.a, 1e-6) << c.value.dump();
    }
    // In turn: too few components, five hex digits, letters that are not hex, a component above
    // 255, one below 0, and a colour name. The inner quotes are needed because these strings go
    // through Json::parse.
    for (const char* bad : {"[1, 0]", "\"#12345\"", "\"#GG0000\"", "[300, 0, 0]", "[-1, 0, 0]", "\"red\""}) {
        LoadContext ctx("Test");
        Color out;
        EXPECT_FALSE(FieldCodec<Color>::Read(out, Json::parse(bad), ctx)) << bad;
        // The value is read with no key around it, so the path in the message is the bare "/".
        EXPECT_THAT(ctx.Error(), HasSubstr("Test.json: /: ")) << bad;
    }
}

TEST_F(ResourcesTest, IntegersRejectFractionsAndOverflow) {
    struct Case { const char* json; bool ok; };
    // A uint16_t ends at 65535. A plain cast would turn 70000 into 4464 and -3 into 65533, so both
    // must be refused instead of wrapped. 3.0 passes because it has no fraction, and true is
    // refused although C++ would convert it to 1.
    const Case cases[] = {{"3", true}, {"3.0", true}, {"-3", false}, {"3.5", false}, {"70000", false}, {"true", false}};
    for (const auto& c : cases) {
        LoadContext ctx("Test");
        uint16_t out = 0;
        EXPECT_EQ(FieldCodec<uint16_t>::Read(out, Json::parse(c.json), ctx), c.ok) << c.json;
    }
}

// A huge number in a template would reach the physics as infinity (Box2D aborts on it): a load error.
TEST_F(ResourcesTest, HugeOrNonFiniteTemplateNumbersAreLoadErrors) {
    struct Case {
        const char* json;
        const char* path;   // empty: loads
    };
    // The limit is a range of a million either way, ends included, as the first case shows. 1e7
    // would fit in a float and is still refused, even as the z of a position; 1e39 is already past
    // the largest float. The last case shows that a component's float field has the same limit as
    // the node keys.
    const Case cases[] = {
        {R"({"name":"n","position":[1e6,-1e6],"rotation":-1e6,"scale":2})", ""},
        {R"({"name":"n","position":[1e300,1e300]})", "/position"},
        {R"({"name":"n","position":[0,0,1e7]})", "/position"},
        {R"({"name":"n","rotation":1e300})", "/rotation"},
        {R"({"name":"n","rotation":[0,0,-1e300]})", "/rotation"},
        {R"({"name":"n","scale":1e39})", "/scale"},
        {R"({"name":"n","components":[{"type":"Probe","f":1e300}]})", "/components/0/f"},
    };
    for (const auto& c : cases) {
        LoadContext ctx("Test");
        auto node = NodeLoader::BuildNode(Json::parse(c.json), ctx, true);
        // An empty path marks a case that must load; it has no error to look at, so the loop moves
        // on.
        if (!*c.path) {
            EXPECT_NE(node, nullptr) << c.json << ": " << ctx.Error();
            continue;
        }
        EXPECT_EQ(node, nullptr) << c.json;
        // The colon after the path pins its end: a bad element is reported at "/position" or
        // "/rotation", not at an index below it.
        EXPECT_THAT(ctx.Error(), HasSubstr(std::string("Test.json: ") + c.path + ": ")) << c.json;
        EXPECT_THAT(ctx.Error(), HasSubstr("from -1000000 to 1000000")) << c.json;
    }
}

// Tap and Tee are two instances inside Board. Tap carries the overrides and Tee is the control:
// whatever changes on Tap must still have the prefab's value on Tee.
TEST_F(ResourcesTest, NestedPrefabTakesOverridesAndKeepsItsOwnReferences) {
    std::string error;
    auto board = Build("Mirelo/Prefabs/Board", &error);
    ASSERT_TRUE(board) << error;
    Node* tap = board->Find("Tap");
    Node* tee = board->Find("Tee");
    ASSERT_TRUE(tap && tee);

    // Node keys on the instance root.
    EXPECT_EQ(tap->tag, "Start");
    EXPECT_EQ(tap->GetLocalPosition(), Vec3(-2.5f, 4, 0));
    EXPECT_FLOAT_EQ(tap->GetLocalRotation(), 90);
    // A component the prefab has is changed in place; another type is added; children are appended.
    ASSERT_EQ(tap->GetComponents<Probe>().size(), 1u);
    EXPECT_EQ(tap->GetComponent<Probe>()->text, "tap");
    ASSERT_TRUE(tap->GetComponent<Counter>());
    EXPECT_EQ(tap->GetComponent<Counter>()->step, 5);
    ASSERT_EQ(tap->ChildCount(), 2);
    EXPECT_EQ(tap->GetChild(0)->name, "Body");
    EXPECT_EQ(tap->GetChild(1)->name, "Extra");

    // The prefab's own "@Body" resolves inside the instance.
    EXPECT_EQ(tap->GetComponent<Probe>()->target.Get(), tap->Find("Body"));
    EXPECT_EQ(tee->GetComponent<Probe>()->target.Get(), tee->Find("Body"));

    // Deep overrides by path; a reference written in the outer file resolves from the outer root.
    Node* body = tap->Find("Body");
    EXPECT_EQ(body->tag, "Pipe");
    auto* bodyProbe = body->GetComponent<Probe>();
    EXPECT_EQ(bodyProbe->count, 9);
    EXPECT_EQ(bodyProbe->text, "body");
    // Extra is added by the outer file, so the prefab alone could not have resolved this
    // reference.
    EXPECT_EQ(bodyProbe->target.Get(), tap->Find("Extra"));
    Node* port = tap->Find("Body/Port");
    EXPECT_FALSE(port->ActiveSelf());
    EXPECT_EQ(port->GetComponent<Counter>()->step, 3);

    // The untouched instance keeps the prefab's values ("@" is its own root).
    EXPECT_EQ(tee->Find("Body")->GetComponent<Probe>()->target.Get(), tee);
    EXPECT_EQ(tee->Find("Body")->tag, "Untagged");
    EXPECT_TRUE(tee->Find("Body/Port")->ActiveSelf());

    // Lists written over in the outer file replace the prefab's, references and handlers alike.
    auto* tapProbe = tap->GetComponent<Probe>();
    // Tee still has three targets below, so a single one here means the list was replaced, not
    // appended to or merged by index.
    ASSERT_EQ(tapProbe->targets.size(), 1u);
    EXPECT_EQ(tapProbe->targets[0].Get(), tap->Find("Extra"));
    ASSERT_EQ(tapProbe->onClick.persistent.size(), 1u);
    // The handler's target lies outside the instance, on the outer root, while Tee's handler
    // further down stays bound to a Counter within Tee.
    EXPECT_EQ(tapProbe->onClick.persistent[0].target.Get(), board->GetComponent<Probe>());
    EXPECT_EQ(tee->GetComponent<Probe>()->targets.size(), 3u);
    EXPECT_EQ(tee->GetComponent<Probe>()->onClick.persistent[0].target.Get(), tee->Find("Body/Port")->GetComponent<Counter>());

    auto* boardProbe = board->GetComponent<Probe>();
    // The other direction: the outer root's component refers to a node and a component deep inside
    // a nested instance and gets the live objects.
    EXPECT_EQ(boardProbe->target.Get(), body);
    EXPECT_EQ(boardProbe->peer.Get(), bodyProbe);
}

TEST_F(ResourcesTest, HandlersBindByNameAndRunThroughTheEvent) {
    auto root = Build("Mirelo/Prefabs/AllFields");
    ASSERT_TRUE(root);
    auto* p = root->GetComponent<Probe>();
    auto* counter = root->Find("Panel")->GetComponent<Counter>();
    ASSERT_EQ(p->onClick.persistent.size(), 2u);
    EXPECT_TRUE(p->onClick.BindsHandler("Probe", "Clicked"));
    EXPECT_TRUE(p->onClick.BindsHandler("Counter", "Bump"));
    EXPECT_EQ(p->onClick.persistent[0].target.Get(), p);
    EXPECT_EQ(p->onClick.persistent[1].target.Get(), counter);
    // Each Invoke runs both handlers, so two calls give two clicks and, with a step of 1, a total
    // of 2.
    p->onClick.Invoke();
    p->onClick.Invoke();
    EXPECT_EQ(p->clicks, 2);
    EXPECT_EQ(counter->total, 2);
}

// The button's handler names no target. The Screen that has the method is on the dialog's root,
// two levels above the button, and the lookup has to climb there.
TEST_F(ResourcesTest, HandlerWithoutTargetFindsTheNearestAncestor) {
    SceneManager::CreateEmptyScene("Test");
    Node* dialog = Resources::Instantiate("Mirelo/Prefabs/Dialog");
    ASSERT_TRUE(dialog);
    Node* button = dialog->Find("Panel/BtnPlay");
    // FakeRect is registered under the name "RectTransform", so files can use that type name
    // without the render module.
    ASSERT_TRUE(button->GetComponent<FakeRect>());
    EXPECT_EQ(button->GetComponent<FakeRect>()->size, Vec2(100, 50));
    button->GetComponent<Probe>()->onClick.Invoke();
    EXPECT_EQ(dialog->GetComponent<Screen>()->plays, 1);
}

// Probe copies what it sees during Awake into separate fields. Checking those copies, and not the
// fields themselves, shows that text, target and handler were set before Awake ran and not just by
// the time Instantiate returned.
TEST_F(ResourcesTest, AwakeRunsAfterEveryFieldAndReferenceIsSet) {
    SceneManager::CreateEmptyScene("Test");
    Node* parent = Node::Create("Holder");
    Node* root = Resources::Instantiate("Mirelo/Prefabs/AllFields", parent);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Parent(), parent);
    auto* p = root->GetComponent<Probe>();
    EXPECT_TRUE(p->awoken);
    EXPECT_EQ(p->textAtAwake, "hello");
    EXPECT_TRUE(p->targetAtAwake);
    EXPECT_TRUE(p->onClickBoundAtAwake);
    // Under an inactive node nothing wakes yet.
    EXPECT_FALSE(root->Find("Panel/Reward")->GetComponent<Probe>()->awoken);
}

// Naming a prefab in a field only refers to it, so a self-reference is fine here; nesting a prefab
// inside itself is the load error tested with Errors/SelfInclude. The copy's field must hold the
// same Prefab object that was loaded.
TEST_F(ResourcesTest, APrefabMayNameItselfInAField) {
    std::string error;
    auto spawner = Resources::LoadPrefab("Mirelo/Prefabs/Spawner", &error);
    ASSERT_TRUE(spawner) << error;
    auto copy = Resources::InstantiateDetached(spawner);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetComponent<Probe>()->prefab, spawner);
}

// Each copy's target must be its own Body. A detached copy is in no scene, so its Awake has not
// run either.
TEST_F(ResourcesTest, DetachedCopiesAreIndependent) {
    auto a = Build("Mirelo/Prefabs/Piece");
    auto b = Build("Mirelo/Prefabs/Piece");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetComponent<Probe>()->target.Get(), a->Find("Body"));
    EXPECT_EQ(b->GetComponent<Probe>()->target.Get(), b->Find("Body"));
    EXPECT_FALSE(a->GetComponent<Probe>()->awoken);
}

struct ErrorCase {
    const char* file;
    std::vector<const char*> parts;   // each must appear in the message
};

TEST_F(ResourcesTest, LoadErrorsNameTheFileAndThePathInIt) {
    // Where a nested prefab is at fault, the parts ask for both ends of the chain: the place in
    // the outer file that names it and the cause in the inner one. Unknown keys such as postion
    // are errors, not silently skipped. In Body~1Nope the ~1 is the JSON Pointer escape for a
    // slash, so the override path is Body/Nope.
    const ErrorCase cases[] = {
        {"Errors/UnknownType", {"Errors/UnknownType.json: /children/0/components/0/type: unknown component type Nope"}},
        {"Errors/UnknownField", {"Errors/UnknownField.json: /components/0/colour: Probe has no field colour"}},
        {"Errors/WrongType", {"Errors/WrongType.json: /components/0/count: expected a whole number, got a string"}},
        {"Errors/WrongVector", {"Errors/WrongVector.json: /children/0/position: expected [x, y] or [x, y, z]"}},
        {"Errors/UnknownHandler", {"Errors/UnknownHandler.json: /components/0/onClick/0/method: Probe has no handler Nope"}},
        {"Errors/HandlerWithoutTarget", {"Errors/HandlerWithoutTarget.json: /components/0/onClick/0: no Screen"}},
        {"Errors/MissingNested",
         {"Errors/MissingNested.json: /children/0/prefab: cannot load prefab Errors/Nowhere",
          "Errors/Nowhere.json: file not found"}},
        {"Errors/SelfInclude", {"/children/0/children/0/prefab", "prefab Errors/SelfInclude includes itself"}},
        {"Errors/CycleA", {"Errors/CycleA.json: /children/0/prefab", "includes itself"}},
        {"Errors/NestedBroken",
         {"Errors/NestedBroken.json: /children/1/prefab: cannot load prefab Errors/WrongType",
          "Errors/WrongType.json: /components/0/count"}},
        {"Errors/MissingRef", {"Errors/MissingRef.json: /components/0/target: no node at @Nope"}},
        {"Errors/UnknownNodeKey", {"Errors/UnknownNodeKey.json: /children/0/postion: unknown node key postion"}},
        {"Errors/BadOverridePath", {"Errors/BadOverridePath.json: /children/0/overrides/Body~1Nope: no node Body/Nope"}},
        {"Errors/UnknownLayer", {"Errors/UnknownLayer.json: /layer: unknown layer \"Sky\""}},
        {"Errors/MissingSprite", {"Errors/MissingSprite.json: /components/0/sprite: unknown sprite TestUI#nope"}},
        {"Errors/WrongComponentRef", {"Errors/WrongComponentRef.json: /components/0/peer: @#Counter is not the kind"}},
    };
    for (const auto& c : cases) {
        std::string error;
        // No instance is made here: missing references, handlers and sprites already have to fail
        // when the prefab is loaded.
        EXPECT_FALSE(Resources::LoadPrefab(c.file, &error)) << c.file;
        for (const char* part : c.parts) EXPECT_THAT(error, HasSubstr(part)) << c.file;
    }
}

TEST_F(ResourcesTest, ABrokenPrefabInstantiatesNothing) {
    SceneManager::CreateEmptyScene("Test");
    EXPECT_EQ(Resources::Instantiate("Errors/MissingRef"), nullptr);
    // The bad reference belongs to a component, so nodes could exist before it is found; none may
    // be left behind in the scene.
    EXPECT_EQ(SceneManager::GetActiveScene()->RootCount(), 0);
}

}  // namespace
