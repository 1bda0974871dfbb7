// Blueprints: BLUE chunks of every blueprint version and value type read through the loader, lookups
// by type and blueprint, parameter values inherited, overridden and copied, parents that lead back to
// their child refused, the value pool's blocks, and bad chunks refused whole.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tools/Lib/Tool_BlueprintChunkWriter.h"

namespace
{
typedef Tool_BlueprintChunkWriter BlueprintWriter;
typedef BlueprintWriter::Value V_Blueprint;

constexpr u32 TYPE = 0x7777, OTHER_TYPE = 0x8888;
constexpr u32 BASE = 0x100, CHILD = 0x101, ORPHAN = 0x102;

BlueprintWriter::Parameter Param(u32 uHash, s32 iOverride, std::vector<V_Blueprint> axValues)
{
	BlueprintWriter::Parameter x;
	x.m_uHash = uHash;
	x.m_xName = "p";
	x.m_iOverride = iOverride;
	x.m_axValues = std::move(axValues);
	return x;
}

BlueprintWriter::Blueprint Print(u32 uHash, u32 uParent, std::vector<BlueprintWriter::Parameter> axParameters, s32 iVersion = 3)
{
	BlueprintWriter::Blueprint x;
	x.m_iVersion = iVersion;
	x.m_uHash = uHash;
	x.m_uParentHash = uParent;
	x.m_xName = "blueprint";
	x.m_axParameters = std::move(axParameters);
	return x;
}

class Kelvo_Blueprints : public ::testing::Test
{
protected:
	void TearDown() override { Kelvo_Blueprint_System::Shutdown(); }

	// True when the chunk loaded without a line in the load log.
	bool Load(const std::vector<BlueprintWriter::Type>& axTypes, s32 iFormat = 0)
	{
		Tool_ChunkWriter xFile;
		BlueprintWriter::Write(xFile, axTypes, iFormat);
		return LoadFile(xFile.EndID().Data());
	}
	bool LoadFile(const std::vector<u8>& aucFile) { return m_xDisc.LoadChunkFile("envs/blue.wii", aucFile); }
	static const Kelvo_Blueprint* Get(u32 uType, u32 uHash)
	{
		Kelvo_Blueprint* pxBlueprint = nullptr;
		Kelvo_Blueprint_System::GetBlueprint(uType, uHash, pxBlueprint);
		return pxBlueprint;
	}

	Test_Disc m_xDisc;
};

// One parameter of each value type, in each blueprint version: the value types and the hash's source
// and the string's text read as their encodings say; version 0 keeps a hash as an int.
TEST_F(Kelvo_Blueprints, EveryVersionAndValueTypeReads)
{
	for (s32 iVersion = 0; iVersion <= 3; ++iVersion)
	{
		ASSERT_TRUE(Load({{TYPE, "actor",
						   {Print(BASE, 0,
								  {Param(1, 0, {V_Blueprint::Int(-7)}), Param(2, 0, {V_Blueprint::Float(2.5f)}), Param(3, 0, {V_Blueprint::Bool(true)}),
								   Param(4, 0, {V_Blueprint::Hash(0xABCD, "source")}), Param(5, 0, {V_Blueprint::String("Tovik")}),
								   Param(6, 0, {V_Blueprint::String("ignored", false)}), Param(7, 0, {V_Blueprint{9, 42, "", true}})},
								  iVersion)}}}))
			<< iVersion << m_xDisc.LoadLog();
		const Kelvo_Blueprint* px = Get(TYPE, BASE);
		ASSERT_NE(px, nullptr);
		Kelvo_Value xOut;
		ASSERT_TRUE(px->GetParameterValue(1, xOut));
		EXPECT_EQ(xOut.m_xValue.m_iValue, -7);
		ASSERT_TRUE(px->GetParameterValue(2, xOut));
		EXPECT_EQ(xOut.m_eValueType, VT_FLOAT);
		EXPECT_EQ(xOut.m_xValue.m_fValue, 2.5f);
		ASSERT_TRUE(px->GetParameterValue(3, xOut));
		EXPECT_TRUE(xOut.m_xValue.m_bValue);
		ASSERT_TRUE(px->GetParameterValue(4, xOut));
		EXPECT_EQ(xOut.m_eValueType, iVersion == 0 ? VT_INT : VT_HASH) << iVersion;
		EXPECT_EQ(xOut.m_xValue.m_uValue, 0xABCDu);
		ASSERT_TRUE(px->GetParameterValue(7, xOut));
		EXPECT_EQ(xOut.m_eValueType, VT_INT) << "an unknown type reads as an int";
		EXPECT_EQ(xOut.m_xValue.m_iValue, 42);
		if (iVersion > 0)
		{
			ASSERT_TRUE(px->GetParameterValue(5, xOut));
			ASSERT_EQ(xOut.m_eValueType, VT_STRING);
			EXPECT_STREQ(xOut.m_xValue.m_pxValue->m_pszName, "Tovik");
			EXPECT_EQ(xOut.GetHashIDValue(), Kelvo_GetHashID("Tovik"));
			ASSERT_TRUE(px->GetParameterValue(6, xOut));
			EXPECT_STREQ(xOut.m_xValue.m_pxValue->m_pszName, "") << "a presence word of 0 is the empty text";
		}
		Kelvo_Blueprint_System::Shutdown();
	}
}

// A child of a parent: what it lacks comes from the parent, its own ABOT_NONE values from itself, and
// overriding values change the parent's by the table (nearest: halves away from zero).
TEST_F(Kelvo_Blueprints, OverridesApplyToTheParentsValues)
{
	ASSERT_TRUE(Load({{TYPE, "actor",
					   {Print(BASE, 0,
							  {Param(1, 0, {V_Blueprint::Int(3)}), Param(2, 0, {V_Blueprint::Int(-3)}), Param(3, 0, {V_Blueprint::Float(0.25f)}),
							   Param(4, 0, {V_Blueprint::Int(8)}), Param(5, 0, {V_Blueprint::Int(4)}), Param(6, 0, {V_Blueprint::String("old")}),
							   Param(7, 0, {V_Blueprint::Int(10)}), Param(8, 0, {V_Blueprint::Int(1)})}),
						Print(CHILD, BASE,
							  {Param(1, 1, {V_Blueprint::Float(1.5f)}), Param(2, 1, {V_Blueprint::Float(1.5f)}), Param(3, 2, {V_Blueprint::Int(2)}),
							   Param(4, 3, {V_Blueprint::Hash(5, "five")}), Param(5, 3, {V_Blueprint::Float(-2.5f)}),
							   Param(6, 3, {V_Blueprint::String("new")}), Param(8, 0, {V_Blueprint::Int(9), V_Blueprint::Int(99)})}),
						Print(ORPHAN, 0, {Param(1, 2, {V_Blueprint::Int(1)})})}}}));
	const Kelvo_Blueprint* pxChild = Get(TYPE, CHILD);
	ASSERT_NE(pxChild, nullptr);
	ASSERT_EQ(pxChild->m_pxParent, Get(TYPE, BASE));
	const struct
	{
		u32 m_uHash;
		VALUE_TYPE m_eType;
		s32 m_iBits; // an int's value, a float's value times 100
	} axCases[] = {
		{1, VT_INT, 5},		 // nearest(1.5 x 3) = 5
		{2, VT_INT, -5},	 // nearest(1.5 x -3) = -5
		{3, VT_FLOAT, 225},	 // 0.25 + 2
		{4, VT_INT, 8},		 // a hash does not fix an int
		{5, VT_INT, -3},	 // nearest(-2.5) = -3
		{7, VT_INT, 10},	 // inherited
		{8, VT_INT, 9},		 // its own, the first value of its array
	};
	for (const auto& rxCase : axCases)
	{
		Kelvo_Value xOut;
		ASSERT_TRUE(pxChild->GetParameterValue(rxCase.m_uHash, xOut)) << rxCase.m_uHash;
		EXPECT_EQ(xOut.m_eValueType, rxCase.m_eType) << rxCase.m_uHash;
		EXPECT_EQ(rxCase.m_eType == VT_INT ? xOut.m_xValue.m_iValue : s32(xOut.m_xValue.m_fValue * 100.0f), rxCase.m_iBits)
			<< rxCase.m_uHash;
		EXPECT_EQ(xOut.m_pxNext, nullptr);
	}
	Kelvo_Value xFirst, xSecond;
	ASSERT_TRUE(pxChild->GetParameterValue(6, xFirst));
	ASSERT_TRUE(pxChild->GetParameterValue(6, xSecond));
	EXPECT_STREQ(xFirst.m_xValue.m_pxValue->m_pszName, "new");
	EXPECT_NE(xFirst.m_xValue.m_pxValue, xSecond.m_xValue.m_pxValue) << "each caller its own text";
	EXPECT_EQ(xFirst.GetHashIDValue(), xSecond.GetHashIDValue());
	Kelvo_Value xNone;
	EXPECT_FALSE(Get(TYPE, ORPHAN)->GetParameterValue(1, xNone)) << "an override without a parent";
	EXPECT_FALSE(pxChild->GetParameterValue(99, xNone));
	Kelvo_Blueprint* pxFound = pxChild->m_pxParent;
	EXPECT_FALSE(Kelvo_Blueprint_System::GetBlueprint(0, BASE, pxFound)) << "type hash 0";
	EXPECT_EQ(pxFound, nullptr);
}

// A parent of the blueprint itself, or a chain leading back to it, is refused (with a line in the
// load log), so a lookup ends; a newer group of a type hides the older one.
TEST_F(Kelvo_Blueprints, ParentsLeadingBackAreRefusedAndNewerGroupsHideOlderOnes)
{
	Test_LogCapture xLog;
	ASSERT_TRUE(Load({{TYPE, "actor",
					   {Print(BASE, BASE, {Param(1, 1, {V_Blueprint::Int(2)})}), Print(CHILD, ORPHAN, {Param(1, 1, {V_Blueprint::Int(2)})}),
						Print(ORPHAN, CHILD, {Param(2, 0, {V_Blueprint::Int(4)})})}}}));
	EXPECT_EQ(Get(TYPE, BASE)->m_pxParent, nullptr);
	EXPECT_EQ(Get(TYPE, CHILD)->m_pxParent, Get(TYPE, ORPHAN));
	EXPECT_EQ(Get(TYPE, ORPHAN)->m_pxParent, nullptr);
	ASSERT_EQ(xLog.Lines().size(), 2u);
	EXPECT_NE(xLog.Lines()[0].find("leads back"), std::string::npos);
	Kelvo_Value xOut;
	EXPECT_FALSE(Get(TYPE, BASE)->GetParameterValue(1, xOut));
	EXPECT_TRUE(Get(TYPE, CHILD)->GetParameterValue(2, xOut));

	ASSERT_TRUE(Load({{TYPE, "actor again", {Print(CHILD, 0, {Param(3, 0, {V_Blueprint::Int(6)})})}},
					  {OTHER_TYPE, "weapon", {Print(BASE, 0, {})}}}));
	EXPECT_EQ(Get(TYPE, BASE), nullptr) << "the newer group hides the older";
	ASSERT_NE(Get(TYPE, CHILD), nullptr);
	EXPECT_TRUE(Get(TYPE, CHILD)->GetParameterValue(3, xOut));
	EXPECT_NE(Get(OTHER_TYPE, BASE), nullptr);
}

// The pool holds 32 values a block: the 33rd opens a second block, which goes when its values come
// back.
TEST_F(Kelvo_Blueprints, TheValuePoolGrowsByBlocksOf32)
{
	const u32 uBefore = Test_CountBlocks(Kelvo_Parameter::s_xValuePool);
	std::vector<Kelvo_Value*> apxValues;
	for (int i = 0; i < 32; ++i)
		apxValues.push_back(Kelvo_Parameter::NewValue());
	EXPECT_EQ(Test_CountBlocks(Kelvo_Parameter::s_xValuePool), uBefore + 1);
	Kelvo_Value* pxThirtyThird = Kelvo_Parameter::NewValue();
	EXPECT_EQ(Test_CountBlocks(Kelvo_Parameter::s_xValuePool), uBefore + 2);
	Kelvo_Parameter::DeleteValue(pxThirtyThird);
	EXPECT_EQ(Test_CountBlocks(Kelvo_Parameter::s_xValuePool), uBefore + 1);
	for (Kelvo_Value* pxValue : apxValues)
		Kelvo_Parameter::DeleteValue(pxValue);
	EXPECT_EQ(Test_CountBlocks(Kelvo_Parameter::s_xValuePool), uBefore);
}

// A chunk that does not hold what it says adds no group: counts negative or beyond the bytes, a
// string or value cut short. A format version other than 0 reads nothing and is no error.
TEST_F(Kelvo_Blueprints, BadChunksAreRefusedWhole)
{
	Tool_ChunkWriter xGood;
	BlueprintWriter::Write(xGood, {{TYPE, "actor", {Print(BASE, 0, {Param(1, 0, {V_Blueprint::String("text")})})}}});
	const std::vector<u8> aucGood = xGood.EndID().Data();
	// Offsets in the chunk: +16 the format, +20 the type count, +24 the type hash, +28 the blueprint
	// count, +32 the type name, +40 the blueprint's version, +52 its name, +64 its parameter count,
	// +68 the parameter's hash, +72 its name, +76 its override, +80 template, +84 the value count,
	// +88 the value's type, +92 its presence word, +96 its text; 104 bytes.
	auto Spoilt = [&](size_t uPosition, u32 uValue) {
		std::vector<u8> aucFile = aucGood;
		Kelvo_Endian::Store<u32>(&aucFile[8 + uPosition], uValue);
		return aucFile;
	};
	// The chunk's last bytes cut off, its size saying so.
	auto Cut = [&](size_t uBytes) {
		std::vector<u8> aucFile(aucGood.begin(), aucGood.end() - 4 - uBytes);
		aucFile.insert(aucFile.end(), 4, 0);
		Kelvo_Endian::Store<u32>(&aucFile[12], u32(104 - uBytes));
		return aucFile;
	};
	const struct
	{
		const char* m_szCase;
		std::vector<u8> m_aucFile;
	} axCases[] = {
		{"a negative type count", Spoilt(20, 0xFFFFFFFF)},		{"a type count beyond the bytes", Spoilt(20, 1000)},
		{"a negative blueprint count", Spoilt(28, 0xFFFFFFFF)}, {"a blueprint count beyond", Spoilt(28, 70000)},
		{"a negative parameter count", Spoilt(64, 0xFFFFFFFF)}, {"a parameter count beyond", Spoilt(64, 5000)},
		{"a value count beyond", Spoilt(84, 0x10000000)},		{"the string's text cut", Cut(4)},
		{"the value cut", Cut(12)},
	};
	for (const auto& rxCase : axCases)
	{
		EXPECT_FALSE(LoadFile(rxCase.m_aucFile)) << rxCase.m_szCase;
		EXPECT_NE(m_xDisc.LoadLog().rfind("chunk BLUE refused"), std::string::npos) << rxCase.m_szCase;
		EXPECT_EQ(Kelvo_Blueprint_System::s_pxBlueprintTypes, nullptr) << rxCase.m_szCase;
		Kelvo_Blueprint_System::Shutdown();
	}
	EXPECT_TRUE(Load({{TYPE, "actor", {Print(BASE, 0, {})}}}, 1));
	EXPECT_EQ(Kelvo_Blueprint_System::s_pxBlueprintTypes, nullptr);
	ASSERT_TRUE(LoadFile(aucGood));
	EXPECT_NE(Get(TYPE, BASE), nullptr);
}
} // namespace

// The groups read before the first reset (start-up's) stay through every reset; a level's, read after
// it, go at the next reset, so that a level loaded again does not pile up its blueprints.
TEST_F(Kelvo_Blueprints, AResetLetsGoOfTheGroupsReadSinceStartUp)
{
	ASSERT_TRUE(Load({{TYPE, "start-up", {Print(BASE, 0, {Param(1, 0, {V_Blueprint::Int(1)})})}}}));
	Kelvo_Blueprint_System::Reset();
	ASSERT_NE(Get(TYPE, BASE), nullptr) << "the first reset keeps start-up's groups";
	for (int iLevel = 0; iLevel < 3; ++iLevel)
	{
		ASSERT_TRUE(Load({{TYPE, "level", {Print(CHILD, 0, {Param(1, 0, {V_Blueprint::Int(2)})})}},
						  {OTHER_TYPE, "level", {Print(ORPHAN, 0, {})}}}));
		EXPECT_EQ(Get(TYPE, BASE), nullptr) << "the level's group of the type hides start-up's";
		EXPECT_NE(Get(TYPE, CHILD), nullptr);
		EXPECT_NE(Get(OTHER_TYPE, ORPHAN), nullptr);
		Kelvo_Blueprint_System::Reset();
		EXPECT_EQ(Get(TYPE, CHILD), nullptr) << iLevel;
		EXPECT_EQ(Get(OTHER_TYPE, ORPHAN), nullptr) << iLevel;
		ASSERT_NE(Get(TYPE, BASE), nullptr) << iLevel;
		u32 uGroups = 0;
		for (const BlueprintType* pxType = Kelvo_Blueprint_System::s_pxBlueprintTypes; pxType; pxType = pxType->m_pxNext)
			++uGroups;
		EXPECT_EQ(uGroups, 1u) << iLevel;
	}
}
