/*
 * Assembles small units in code, runs them on objects in a kernel world and checks what the
 * instructions leave behind: phantom coordinates, objects in a nation, words in the command line
 * and lines in the log. ScriptWorld stores a unit in the content archive, making an object of its
 * class loads it, and RunEvent or Die then drives its sections. Two tests build a TGPCode by hand
 * instead, so that its exceptions reach the test directly. Variable numbers matter throughout: 0
 * to 3 are predeclared, so a unit's first own declaration is number 4.
 */
#include <gtest/gtest.h>

#include "engine/rules/execute_line.h"
#include "engine/rules/kernel_rules.h"
#include "engine/script/script_errors.h"
#include "script_world.h"

namespace zorbrix {
namespace {

using namespace testing;
using A = CodeAssembler;

// The nation splinters go to.
constexpr std::uint32_t kFragmentNation = 6;

// A unit whose ONCOLLISION puts one value operand into the X of a phantom held by variable 4
// (bound to the map in VAR), so that the operand's value can be read back.
CodeUnit OperandProbe(const CodeOperand& operand) {
    CodeUnitBuilder unit;
    // Declaration order fixes the numbers the operand table uses: Probe is 4, Count 5, Ratio 6 and
    // Flag 7. A declaration inserted among them would make the rows for 5, 6 and 7 read other
    // variables.
    const std::int32_t probe = unit.Declare("VAR", "Probe", kTypePhantom);
    unit.Declare("VAR", "Count", kTypeInteger);
    unit.Declare("VAR", "Ratio", kTypeReal);
    unit.Declare("VAR", "Flag", kTypeBoolean);
    unit.Section("VAR").PhantomBind(probe, kMap, kGlow);
    // Parameter 2 of a phantom is its X and parameter 3 its Y, here and in the tests below.
    unit.Section("ONCOLLISION").PhantomSet(probe, A::Literal(2), operand);
    return unit.Build();
}

// Gives null both for a variable that holds nothing yet and for one that holds something other
// than a phantom. A number past the end of the list throws EListError instead.
TGPPhantom* PhantomOf(TGPCode& code, std::int32_t variable) {
    return dynamic_cast<TGPPhantom*>(code.Variables().At(variable).Value);
}

struct OperandCase {
    const char* what;
    CodeOperand operand;
    std::int32_t expected;
};

// What cannot be read as an ordinal counts as 0 and is no error: an unknown or empty property
// name, a property that is not ordinal, or a property asked of an empty variable or a plain
// number. A true Boolean reads as 1.
TEST(ScriptOperands, LiteralsVariablesAndPropertyNamesInAnyCase) {
    // The object stands at (123, 45) on a map whose view starts at 0.
    const std::vector<OperandCase> cases = {
        {"a literal", A::Literal(5), 5},
        {"a negative literal", A::Literal(-300), -300},
        {"SELF.X", A::Property(kSelf, "X"), 123},
        {"SELF.x in lower case", A::Property(kSelf, "x"), 123},
        {"SELF.dGcY in mixed case", A::Property(kSelf, "dGcY"), 45},
        {"SELF.IDClass", A::Property(kSelf, "IDClass"), kScripted},
        {"SELF.Visible, a Boolean", A::Property(kSelf, "Visible"), 1},
        {"SELF.DGCSpeed, not ordinal", A::Property(kSelf, "DGCSpeed"), 0},
        {"SELF.NoSuchProperty", A::Property(kSelf, "NoSuchProperty"), 0},
        {"SELF with no property name", A::Property(kSelf, ""), 0},
        {"MYNATION.X, an empty variable", A::Property(kMyNation, "X"), 0},
        {"MAP.CellSize", A::Property(kMap, "cellsize"), 64},
        {"KERNEL.IDClass", A::Property(kKernel, "IDClass"), -1},
        {"an INTEGER from VAR", A::Property(5, "X"), 0},
        {"a REAL from VAR", A::Property(6, "X"), 0},
        {"a BOOLEAN from VAR", A::Property(7, "X"), 0},
        {"the probe phantom's own X", A::Property(4, "X"), 0},
    };
    for (const OperandCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for every row keeps a phantom, a log line or a switched-off unit of one row
        // from deciding the next.
        ScriptWorld s({{"First", OperandProbe(c.operand)}});
        TGPObject* object = s.Make(kScripted, 123, 45);
        TGPCode* code = ScriptWorld::Code(object);
        // A failed ASSERT leaves the whole test, so the rows after this one are then not tried.
        ASSERT_NE(code, nullptr);
        object->RunEvent(TCodeEvent::ONCOLLISION);
        TGPPhantom* probe = PhantomOf(*code, 4);
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->X, c.expected);
        // Many rows expect 0, which an untouched probe would show as well. The unit still running
        // and the empty log tell a value read as 0 from an instruction that failed.
        EXPECT_FALSE(code->Failed());
        EXPECT_TRUE(s.log.empty());
    }
}

TEST(ScriptOperands, VariableNamesMatchExactlyWhilePropertyNamesIgnoreCase) {
    // Built without an object or kernel, the code starts with an empty variable list, so the two
    // names below become numbers 0 and 1 and number 2 is the first one out of bounds.
    TGPCode code(nullptr, nullptr);
    auto named = [](const char* name) {
        TVariable v;
        v.Name = name;
        return v;
    };
    code.AddVariable(named("Shard"));
    code.AddVariable(named("shard"));
    EXPECT_EQ(code.Variables().Count(), 2);
    // The refused name must leave the list as it was: a half-added entry would shift the number of
    // every later declaration.
    EXPECT_THROW(code.AddVariable(named("Shard")), EAbort);
    EXPECT_EQ(code.Variables().Count(), 2);
    try {
        code.Variables().At(2);
        FAIL() << "no variable 2";
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (2)");
    }
}

// An empty unit still gets its four variables, and their order is a contract: units name variables
// by number, so SELF must stay 0 and MAP 3.
TEST(ScriptUnits, PredeclaredVariablesComeFirst) {
    ScriptWorld s({{"First", CodeUnitBuilder().Build()}});
    TGPObject* object = s.Make(kScripted);
    TGPCode* code = ScriptWorld::Code(object);
    ASSERT_NE(code, nullptr);
    TVariableList& v = code->Variables();
    ASSERT_EQ(v.Count(), 4);
    EXPECT_EQ(v.At(kSelf).Name, "SELF");
    EXPECT_EQ(v.At(kSelf).VarType, kTypeObject);
    EXPECT_EQ(v.At(kSelf).Value, object);
    EXPECT_EQ(v.At(kKernel).Value, s.world.kernel.get());
    // MYNATION is declared but holds nothing at this point, which is why MYNATION.X reads 0 in the
    // operand table.
    EXPECT_EQ(v.At(kMyNation).Value, nullptr);
    EXPECT_EQ(v.At(kMap).Value, s.world.kernel->Map());
    // No sections: every event runs nothing.
    for (std::size_t e = 0; e < kCodeEventCount; ++e) {
        EXPECT_EQ(code->BoundLine(static_cast<TCodeEvent>(e)), nullptr);
    }
}

// The first run adds "Again" to the object's variables, and they outlast the event. The second run
// meets the name already there, and the abort ends only that run of the section.
TEST(ScriptUnits, ADeclarationInAnEventSectionAbortsItsSecondRunSilently) {
    CodeUnitBuilder unit;
    const std::int32_t flash = unit.Declare("VAR", "Flash", kTypePhantom);
    unit.Section("VAR").PhantomBind(flash, kMap, kGlow);
    unit.Section("ONCOLLISION")
        .PhantomSet(flash, A::Literal(2), A::Literal(10))
        .DeclareVar("Again", kTypeInteger)
        .PhantomSet(flash, A::Literal(3), A::Literal(20));
    ScriptWorld s({{"First", unit.Build()}});
    TGPObject* object = s.Make(kScripted);
    TGPCode* code = ScriptWorld::Code(object);
    ASSERT_NE(code, nullptr);

    object->RunEvent(TCodeEvent::ONCOLLISION);
    TGPPhantom* phantom = PhantomOf(*code, flash);
    ASSERT_NE(phantom, nullptr);
    // Y is set after the declaration, so 20 shows that the first run got past it.
    EXPECT_EQ(phantom->Y, 20);

    // Both coordinates go back to 0 so that the second run's writes can be told from the first's:
    // X returns to 10, while Y stays 0 because its instruction is never reached.
    phantom->SetParam(2, 0);
    phantom->SetParam(3, 0);
    object->RunEvent(TCodeEvent::ONCOLLISION);
    EXPECT_EQ(phantom->X, 10) << "the instructions before the declaration run again";
    EXPECT_EQ(phantom->Y, 0) << "\"Repeated name\" ends the section at the declaration";
    EXPECT_FALSE(code->Failed()) << "the abort is silent: the unit goes on";
    EXPECT_TRUE(s.log.empty());
}

// Follows one variable through three stages: its phantom is reused while alive, replaced once it
// is dead, and replaced again when the variable is bound to another class.
TEST(ScriptUnits, APhantomIsReusedUntilItTurnsCarrion) {
    CodeUnitBuilder unit;
    const std::int32_t trail = unit.Declare("VAR", "Trail", kTypePhantom);
    unit.Section("VAR").PhantomBind(trail, kMap, kGlow);
    unit.Section("ONENLARGEVELOCITY").PhantomSet(trail, A::Literal(2), A::Property(kSelf, "X"));
    unit.Section("ONREDUCEVELOCITY").PhantomBind(trail, kMap, kSpark);
    ScriptWorld s({{"First", unit.Build()}});
    TGPObject* object = s.Make(kScripted, 150, 60);
    TGPCode* code = ScriptWorld::Code(object);
    ASSERT_NE(code, nullptr);

    object->RunEvent(TCodeEvent::ONENLARGEVELOCITY);
    TGPPhantom* first = PhantomOf(*code, trail);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner(), s.world.kernel->Map());
    EXPECT_TRUE(s.world.kernel->Map()->Children()->Contains(first));
    object->SetX(170);
    object->RunEvent(TCodeEvent::ONENLARGEVELOCITY);
    EXPECT_EQ(PhantomOf(*code, trail), first) << "the same phantom while it lives";
    EXPECT_EQ(first->X, 170);

    // Dead, it waits in the pool; the next instruction takes a live one for the map again.
    TGPPhantom* other =
        dynamic_cast<TGPPhantom*>(s.world.kernel->NewSprite(sk_Phantom, s.world.kernel.get(), kGlow, false));
    // The other phantom was made before this line on purpose: made later, it could have been
    // handed the pooled one, and the variable's next request would then not be tested against a
    // waiting phantom.
    first->SetCarrion(true);
    ASSERT_TRUE(s.world.Phantoms().IsPooled(*first));
    object->RunEvent(TCodeEvent::ONENLARGEVELOCITY);
    TGPPhantom* next = PhantomOf(*code, trail);
    ASSERT_NE(next, nullptr);
    // No comparison with the first phantom is made, since the pool may hand that same one out
    // again. What counts is that it is alive, out of the pool, a child of the map and not the
    // phantom somebody else already has.
    EXPECT_NE(next, other);
    EXPECT_FALSE(next->Carrion);
    EXPECT_FALSE(s.world.Phantoms().IsPooled(*next));
    EXPECT_TRUE(s.world.kernel->Map()->Children()->Contains(next));

    // Bound to another class, the variable takes a phantom of that class.
    object->RunEvent(TCodeEvent::ONREDUCEVELOCITY);
    // The first event only changes the binding to kSpark; this one then sets X through it, and the
    // phantom read back must be of the new class.
    object->RunEvent(TCodeEvent::ONENLARGEVELOCITY);
    TGPPhantom* spark = PhantomOf(*code, trail);
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->IDClass, kSpark);
    EXPECT_NE(spark, next);
}

// A unit belongs to its object for as long as the object exists, in use or pooled. Code in VAR and
// ONCREATE therefore cannot count on running for each life of the object.
TEST(ScriptUnits, VarAndOnCreateRunOnceAndSurvivePooling) {
    CodeUnitBuilder unit;
    const std::int32_t halo = unit.Declare("VAR", "Halo", kTypePhantom);
    unit.Section("ONCREATE").PhantomBind(halo, kSelf, kGlow).PhantomAttach(halo, kSelf, 3);
    ScriptWorld s({{"First", unit.Build()}});
    TGPObject* object = s.Make(kScripted, 200, 100);
    ASSERT_NE(ScriptWorld::Code(object), nullptr);
    ASSERT_EQ(object->Children()->Count(), 1u);
    auto* attached = dynamic_cast<TGPPhantom*>(object->Children()->First());
    ASSERT_NE(attached, nullptr);
    // ONCREATE runs while the object is made, before its nation places it.
    EXPECT_EQ(attached->AttachMode, 3);

    // Kept only to compare addresses afterwards; the object remains the owner.
    IObjectScript* unitBefore = object->ScriptUnit.get();
    object->Die(true);
    TGPObject* again = s.Make(kScripted);
    ASSERT_EQ(again, object) << "the pooled object is handed out again";
    EXPECT_EQ(again->ScriptUnit.get(), unitBefore);
    // The phantom of the first life must be gone as well, or the second life would start with a
    // stale halo.
    EXPECT_EQ(again->Children()->Count(), 0u) << "ONCREATE does not run again";
}

TEST(ScriptUnits, ObjectGroupSplintersPlaysSoundsAndMakesObjects) {
    CodeUnitBuilder unit;
    const std::int32_t piece = unit.Declare("VAR", "Piece", kTypeObject);
    unit.Section("VAR").ObjectBind(piece, kSelf, kFragment);
    // Asks for 2 pieces of each of two classes; -1 stands for no class, so the fragment nation
    // ends with 2 objects and not 4.
    unit.Section("ONCARRION")
        .ObjectSplinter(kSelf, A::Literal(2), A::Literal(kFragment), A::Literal(-1))
        .ObjectSound(kSelf, A::Literal(3), A::Literal(0), A::Literal(1));
    unit.Section("ONBIRTH").ObjectCreate(piece, A::Literal(2), A::Property(kSelf, "X"));
    unit.Section("ONVISIBLE").ObjectSound(kMap, A::Literal(-2), A::Literal(0), A::Literal(1));
    ScriptWorld s({{"First", unit.Build()}});
    TGPObject* object = s.Make(kScripted, 96, 64);
    ASSERT_NE(ScriptWorld::Code(object), nullptr);

    // ObjectCreate: an object of the bound class for SELF's nation, its X set from SELF.X.
    object->RunEvent(TCodeEvent::ONBIRTH);
    // The unit names no nation for the new object. It is looked for in nation 0 because that is
    // where ScriptWorld puts SELF.
    TGPNation& own = s.world.Nation(0);
    auto* made = dynamic_cast<TGPObject*>(own.FindObjectOfClass(kFragment));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->X(), 96);

    // ObjectSound on the map (not an object) queues nothing.
    RulesOf(*s.world.kernel).CommandLine().Clear();
    object->RunEvent(TCodeEvent::ONVISIBLE);
    EXPECT_EQ(RulesOf(*s.world.kernel).CommandLine().End(), 0);

    // The command line was cleared above and the map's sound added nothing, so the words read
    // below come from ONCARRION alone.
    object->Die(true);
    EXPECT_EQ(s.world.Nation(kFragmentNation).Objects().Count(), 2) << "two fragments, class -1 makes none";
    const auto words = RulesOf(*s.world.kernel).CommandLine().Words();
    ASSERT_EQ(words.size(), 6u);
    EXPECT_EQ(words[0] & 0xFFFF, cmd_Sound);
    // The wave sits in the low half, here 3, under a high half of 0xFFFF.
    EXPECT_EQ(static_cast<std::uint32_t>(words[1]), 0xFFFF0003u);
    // Word 3 packs the position, x low and y high. The brick is 32 x 16, so from (96, 64) the
    // centre is 96 + 16 = 112 and 64 + 8 = 72.
    EXPECT_EQ(words[3] & 0xFFFF, 96 + 16) << "x is the object's centre";
    EXPECT_EQ((words[3] >> 16) & 0xFFFF, 64 + 8);
    EXPECT_EQ(words[4] & 0xFFFF, 0) << "loop flag";
    EXPECT_EQ((words[4] >> 16) & 0xFFFF, 1) << "play flag";
    EXPECT_EQ(words[5] & 0xFFFF, 1);
    EXPECT_TRUE(s.log.empty());
}

TEST(ScriptUnits, ASplinterCountFromAUnitIsBounded) {
    // Found by the fuzz target: 23555 fragments stalled the world.
    CodeUnitBuilder unit;
    unit.Section("ONCARRION")
        .ObjectSplinter(kSelf, A::Literal(100000), A::Literal(kFragment), A::Literal(-1));
    ScriptWorld s({{"First", unit.Build()}});
    TGPObject* object = s.Make(kScripted);
    object->Die(true);
    // The request for 100000 is cut to 64 and still carried out, without failing the unit or
    // writing to the log.
    EXPECT_EQ(s.world.Nation(kFragmentNation).Objects().Count(), 64);
    EXPECT_TRUE(s.log.empty());
}

// The wave -2 becomes 0xFFFE in the low half and must not disturb the 0xFFFF above it, which gives
// 0xFFFFFFFE. The request is queued although its play flag is 0.
TEST(ScriptUnits, TheSoundOfANegativeWaveKeepsItsLowHalf) {
    CodeUnitBuilder unit;
    unit.Section("ONCOLLISION").ObjectSound(kSelf, A::Literal(-2), A::Literal(1), A::Literal(0));
    ScriptWorld s({{"First", unit.Build()}});
    TGPObject* object = s.Make(kScripted);
    RulesOf(*s.world.kernel).CommandLine().Clear();
    object->RunEvent(TCodeEvent::ONCOLLISION);
    const auto words = RulesOf(*s.world.kernel).CommandLine().Words();
    ASSERT_EQ(words.size(), 6u);
    EXPECT_EQ(static_cast<std::uint32_t>(words[1]), 0xFFFFFFFEu);
}

// A failure switches off the unit of the one object it happened in, while the report is shared: it
// is kept by unit name, so a class with many objects cannot flood the log.
TEST(ScriptUnits, AUnitFailingAtRunTimeIsLoggedOnceAndTheObjectGoesOn) {
    CodeUnitBuilder unit;
    const std::int32_t spark = unit.Declare("VAR", "Spark", kTypePhantom);
    unit.Section("VAR").PhantomBind(spark, kMap, kGlow);
    // A loop flag that does not fit the sound record's 16 bits.
    unit.Section("ONCOLLISION")
        .PhantomSet(spark, A::Literal(2), A::Literal(7))
        .ObjectSound(kSelf, A::Literal(3), A::Literal(70000), A::Literal(1))
        .PhantomSet(spark, A::Literal(3), A::Literal(9));
    // Would set Y to 11 when the object dies, so a Y still at 0 proves that the switched-off unit
    // was not run.
    unit.Section("ONCARRION").PhantomSet(spark, A::Literal(3), A::Literal(11));
    ScriptWorld s({{"First", unit.Build()}});
    TGPObject* first = s.Make(kScripted);
    TGPObject* second = s.Make(kScripted, 200, 100);
    TGPCode* code = ScriptWorld::Code(first);
    ASSERT_NE(code, nullptr);

    EXPECT_NO_THROW(first->RunEvent(TCodeEvent::ONCOLLISION));
    TGPPhantom* phantom = PhantomOf(*code, spark);
    ASSERT_NE(phantom, nullptr);
    EXPECT_EQ(phantom->X, 7) << "what ran before the failure keeps its effect";
    EXPECT_EQ(phantom->Y, 0) << "the section ends at the failure";
    EXPECT_TRUE(code->Failed());
    ASSERT_EQ(s.log.size(), 1u);
    EXPECT_EQ(s.log[0].tag, "ERunCPC");
    EXPECT_NE(s.log[0].message.find("unit First"), std::string::npos) << s.log[0].message;
    EXPECT_NE(s.log[0].message.find("ONCOLLISION"), std::string::npos);
    // The log quotes the failing instruction with its operands, variables as v and literals as #,
    // so the bad value 70000 can be found without running the unit again.
    EXPECT_NE(s.log[0].message.find("ObjectSound v0, #3, #70000, #1"), std::string::npos) << s.log[0].message;
    EXPECT_NE(s.log[0].message.find("TGPOBJECT_CLASS_EXE"), std::string::npos);
    EXPECT_NE(s.log[0].message.find("Range check error"), std::string::npos);

    // The object goes on without its unit: events run nothing, it dies and is pooled.
    first->RunEvent(TCodeEvent::ONCOLLISION);
    EXPECT_NO_THROW(first->Die(true));
    EXPECT_EQ(phantom->Y, 0) << "ONCARRION of a failed unit runs nothing";
    EXPECT_TRUE(s.world.Objects().IsPooled(*first));

    // Another object of the class fails too, and is not logged again.
    second->RunEvent(TCodeEvent::ONCOLLISION);
    // The second object has its own unit, which was still running until this event; only the log
    // line is held back.
    EXPECT_TRUE(ScriptWorld::Code(second)->Failed());
    EXPECT_EQ(s.log.size(), 1u);
    EXPECT_TRUE(s.reports->WasReported("First"));
}

// Loading accepts this order, because variables come into being as their declarations run. With
// only 0 to 3 present, number 4 is out of bounds, and the message keeps the inner EListError
// beside the instruction group.
TEST(ScriptUnits, AVariableNotYetDeclaredFailsWithTheListError) {
    CodeUnitBuilder unit;
    // Variable 4 is declared by ONCOLLISION itself, after the instruction that names it.
    unit.Section("ONCOLLISION").PhantomBind(4, kMap, kGlow).DeclareVar("Late", kTypePhantom);
    ScriptWorld s({{"First", unit.Build()}});
    TGPObject* object = s.Make(kScripted);
    object->RunEvent(TCodeEvent::ONCOLLISION);
    ASSERT_EQ(s.log.size(), 1u);
    EXPECT_NE(s.log[0].message.find("TGPPHANTOM_CLASS_EXE (EListError: List index out of bounds (4))"),
              std::string::npos)
        << s.log[0].message;
}

TEST(ScriptUnits, AUnitThatFailsInOnCreateLeavesTheObjectWithoutBehaviour) {
    CodeUnitBuilder unit;
    // The play flag -40000 does not fit 16 bits, signed or unsigned, so the unit fails while the
    // object is still being made.
    unit.Section("ONCREATE").ObjectSound(kSelf, A::Literal(1), A::Literal(1), A::Literal(-40000));
    unit.Section("ONCOLLISION").ObjectSound(kSelf, A::Literal(1), A::Literal(0), A::Literal(1));
    ScriptWorld s({{"First", unit.Build()}});
    TGPObject* object = s.Make(kScripted);
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(s.log.size(), 1u);
    EXPECT_NE(s.log[0].message.find("section ONCREATE"), std::string::npos);
    RulesOf(*s.world.kernel).CommandLine().Clear();
    // This section is valid and would queue a six-word sound, so an empty command line shows that
    // the earlier failure switched off the whole unit.
    object->RunEvent(TCodeEvent::ONCOLLISION);
    EXPECT_EQ(RulesOf(*s.world.kernel).CommandLine().End(), 0);
}

TEST(ScriptUnits, MissingAndBrokenUnits) {
    // "Second" is missing: no behaviour and no report. A broken "First" is reported once.
    ScriptWorld s({});
    ArchiveBuilder content;
    content.AddItem("Code_Unit", "First", std::vector<std::uint8_t>{'_', 'C', 'P', 'X', 0, 0, 0, 0});
    TGPResource broken("Broken.bif", content.Build());
    // Replaces the archive ScriptWorld installed, so both classes look for their units in this
    // one.
    s.world.kernel->SetContentArchive(&broken);

    TGPObject* missing = s.Make(kScriptedToo);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->ScriptUnit, nullptr);
    EXPECT_TRUE(s.log.empty());

    TGPObject* bad = s.Make(kScripted);
    TGPObject* bad2 = s.Make(kScripted);
    ASSERT_NE(bad2, nullptr);
    // A unit that cannot be loaded leaves no ScriptUnit at all, unlike one that fails while
    // running, which stays attached and answers Failed().
    EXPECT_EQ(bad->ScriptUnit, nullptr);
    ASSERT_EQ(s.log.size(), 1u);
    EXPECT_EQ(s.log[0].tag, "ECodeUnitFormat");
    EXPECT_NE(s.log[0].message.find("TGPCode.LoadFromFile (Signature - Erroe)"), std::string::npos);
    // The local archive is destroyed before the world, so the kernel has to let go of it here.
    s.world.kernel->SetContentArchive(nullptr);
}

// Words that are no instruction are stepped over, negative and large ones included, and must not
// switch the unit off.
TEST(ScriptUnits, ASectionOfOtherWordsRunsAndDoesNothing) {
    CodeUnitBuilder unit;
    unit.Section("ONCOLLISION").Skip(0).Skip(5).Skip(-7).Skip(123456);
    ScriptWorld s({{"First", unit.Build()}});
    TGPObject* object = s.Make(kScripted);
    object->RunEvent(TCodeEvent::ONCOLLISION);
    EXPECT_FALSE(ScriptWorld::Code(object)->Failed());
    EXPECT_TRUE(s.log.empty());
}

TEST(ScriptUnits, ACutShortInstructionFailsInsteadOfReadingOn) {
    // Loaded by hand, past the load-time check: the object group stops after its variable word.
    TGPCode code(nullptr, nullptr, "Cut", std::make_shared<TScriptReports>());
    CodeUnit unit;
    unit.sections.push_back({11, {kWordObjectGroup, 5, 0}});
    // A declaration word with a single value after it, and then the section ends.
    unit.sections.push_back({10, {kWordDeclareVar, 9}});
    code.Load(unit);
    code.Start();
    // Execute lets the exception out, where RunEvent would catch it. A failure inside an
    // instruction group arrives wrapped as ERunCPC, while a declaration's read error comes through
    // as it is.
    EXPECT_THROW(code.Execute(*code.FindLine("ONCOLLISION")), ERunCPC);
    EXPECT_THROW(code.Execute(*code.FindLine("ONVISIBLE")), EReadError);
}

}  // namespace
}  // namespace zorbrix
