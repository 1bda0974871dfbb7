// The mode list: cut and blended adds, blend steps on the real frame time, bringing modes back, the
// debug slot and the blended getters, with the list's invariants checked after every operation.
#include <string>
#include <vector>

#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraModeList.h"
#include "Tests/Project/Vandrels/Game/Independent/Camera/Vand_CameraTest.h"

namespace
{
// Shared record of what the list does to its modes: LoggingMode's Update and destructor append to
// it, so the order of entries is the order of the calls. The tests compare it whole or by its
// size. The fixture's constructor empties it, so nothing carries over from one test to the next.
std::vector<std::string> g_axLog;

// A mode with a fixed pose and field of view that logs its updates and deletion.
class LoggingMode : public Vand_CameraMode
{
public:
	LoggingMode(const Vand_GameCamera& rxCamera, const char* szName, u32 uVolume, f32 fFOV = 1.0f,
				const Kelvo_Vector_3& xPosition = Kelvo_Vector_3(0, 0, 0))
		: Vand_CameraMode(rxCamera), m_szName(szName), m_fFOV(fFOV)
	{
		// The number that TrySwapModes is later asked for, so modes that a test wants to tell
		// apart need different ones.
		m_uCameraVolumeGuid = uVolume;
		m_xCameraPosition = xPosition;
	}
	~LoggingMode() override { g_axLog.push_back(std::string("delete ") + m_szName); }
	// Logs where UpdateTargetPosOrient put the target before this update.
	void Update() override
	{
		// The cast to int cuts z to a whole number, so the text reads "7" and not "7.000000".
		g_axLog.push_back(std::string("update ") + m_szName + " at z " + std::to_string(int(m_xTargetPosition.z)));
	}
	f32 GetFOV() const override { return m_fFOV; }

	// Kept as a pointer, not copied, and read again in the destructor: pass string literals or
	// text that outlives the mode.
	const char* m_szName;
	f32 m_fFOV;
};

class Vand_CameraModeList_Test : public Vand_CameraTest
{
protected:
	// m_rxList is bound through m_rxCamera, so m_rxCamera must stay declared first: members are
	// initialised in the order of declaration. The log is cleared in the body, after the player
	// and its camera exist.
	Vand_CameraModeList_Test() : m_rxCamera(CameraOf(AddPlayer())), m_rxList(m_rxCamera.m_xModeList) { g_axLog.clear(); }

	// Hand the result straight to AddNewMode: the list then deletes the mode itself when it drops
	// it, which the "delete" entries show.
	LoggingMode* Mode(const char* szName, u32 uVolume = 999, f32 fFOV = 1.0f, const Kelvo_Vector_3& xPos = {0, 0, 0})
	{
		return new LoggingMode(m_rxCamera, szName, uVolume, fFOV, xPos);
	}
	std::vector<std::string> Names() const
	{
		std::vector<std::string> axNames;
		// The cast holds only for LoggingMode objects, so call this only while the filled slots
		// have nothing else; the debug camera test toggles that camera off before it asks for the
		// names.
		for (const Vand_CameraMode* pxMode : m_rxList.m_apxMode)
			axNames.push_back(pxMode ? static_cast<const LoggingMode*>(pxMode)->m_szName : "-");
		return axNames;
	}
	std::vector<f32> Weights() const
	{
		// Reads just the active modes, so comparing with W({1.0f}) checks the number of modes as
		// well as the weight.
		std::vector<f32> afWeights;
		for (s32 i = 0; i < m_rxList.m_iNumActiveBlendedModes; ++i)
			afWeights.push_back(m_rxList.m_apxMode[i]->m_fInterpolationWeight);
		return afWeights;
	}
	// Slots 0 to n - 1 filled and the rest empty, weights adding up to 1, the front weight at most 1.
	::testing::AssertionResult Invariants() const
	{
		const s32 n = m_rxList.m_iNumActiveBlendedModes;
		f32 fSum = 0.0f;
		for (s32 i = 0; i < Vand_CameraModeList::kiMaxBlendedModes; ++i)
		{
			// Catches both faults in one test: a hole below n, and a pointer left at n or beyond.
			// With n = 2, a filled slot 2 gives true != false and fails.
			if ((m_rxList.m_apxMode[i] != nullptr) != (i < n))
				return ::testing::AssertionFailure() << "slot " << i << " with " << n << " modes";
			if (i < n)
				fSum += m_rxList.m_apxMode[i]->m_fInterpolationWeight;
		}
		// An empty list adds up to 0 and is accepted. The front weight is checked on its own
		// because a bad sum can hide: 1.2 and -0.2 add up to 1.
		if (n > 0 && (std::fabs(fSum - 1.0f) > 1e-5f || m_rxList.m_apxMode[0]->m_fInterpolationWeight > 1.0f))
			return ::testing::AssertionFailure() << "weights add up to " << fSum;
		return ::testing::AssertionSuccess();
	}
	// Four blended modes a (front) to d with the given weights.
	void FourModes(f32 a, f32 b, f32 c, f32 d)
	{
		// Added oldest first, since each add goes in at the front. The first one is a cut, which
		// removes blended modes already there.
		m_rxList.AddNewMode(Mode("d", 4), false);
		m_rxList.AddNewMode(Mode("c", 3), true);
		m_rxList.AddNewMode(Mode("b", 2), true);
		m_rxList.AddNewMode(Mode("a", 1), true);
		const f32 afWeights[4] = {a, b, c, d};
		// Overwrites the weights the adds gave, so the caller must pass four that add up to 1.
		for (s32 i = 0; i < 4; ++i)
			m_rxList.m_apxMode[i]->m_fInterpolationWeight = afWeights[i];
	}

	Vand_GameCamera& m_rxCamera;
	Vand_CameraModeList& m_rxList;
};

typedef std::vector<std::string> Slots;
typedef std::vector<f32> W;

TEST_F(Vand_CameraModeList_Test, OneModeHasWeightOneAndBlendsNothing)
{
	m_rxList.AddNewMode(Mode("a", 999, 0.9f, Kelvo_Vector_3(1, 2, 3)), false);
	m_rxList.m_apxMode[0]->m_xTargetPosition.Set(4, 5, 6);
	m_rxList.m_apxMode[0]->m_xTargetOffset.Set(0, -1, 0);
	// Half the blend time passes, yet the weight must stay at 1 and not grow to 1.5.
	SetFrameTime(0.5f);
	m_rxList.UpdateInterpolation(1.0f);
	EXPECT_TRUE(Invariants());
	EXPECT_EQ(W({1.0f}), Weights());
	Kelvo_Vector_3 xPosition, xLookAt;
	f32 fFOV;
	bool bForce;
	m_rxList.GetInterpolatedPosition(xPosition);
	m_rxList.GetInterpolatedLookAtPosition(xLookAt);
	m_rxList.GetInterpolatedFOV(fFOV, bForce);
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(1, 2, 3), xPosition));
	// The look-at point is target plus offset: y is 5 - 1 = 4.
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(4, 4, 6), xLookAt));
	EXPECT_FLOAT_EQ(0.9f, fFOV);
	EXPECT_FALSE(bForce);
}

TEST_F(Vand_CameraModeList_Test, EmptyListGettersGiveZero)
{
	// The outputs start with other values, so the zeros below can only have been written by the
	// getters.
	Kelvo_Vector_3 xPosition(1, 1, 1);
	f32 fFOV = 1.0f;
	bool bForce = true;
	m_rxList.GetInterpolatedPosition(xPosition);
	m_rxList.GetInterpolatedFOV(fFOV, bForce);
	m_rxList.UpdateInterpolation(1.0f);
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(0, 0, 0), xPosition));
	EXPECT_EQ(0.0f, fFOV);
	EXPECT_FALSE(bForce);
}

TEST_F(Vand_CameraModeList_Test, BlendedModeGrowsByTheRealFrameTimeAndOthersShrinkInProportion)
{
	m_rxList.AddNewMode(Mode("old", 1, 1.0f, Kelvo_Vector_3(0, 0, 0)), false);
	m_rxList.AddNewMode(Mode("new", 2, 1.0f, Kelvo_Vector_3(8, 0, 0)), true);
	EXPECT_EQ(Slots({"new", "old", "-", "-", "-"}), Names());
	// A blended add starts at weight 0, so the view does not change until the first step.
	EXPECT_EQ(W({0.0f, 1.0f}), Weights());
	// A quarter of the blend time, with the game paused: blends run on the real time.
	SetFrameTime(0.5f, 0.0f);
	m_rxList.UpdateInterpolation(2.0f);
	EXPECT_TRUE(Invariants());
	// The front gains 0.5 / 2 = 0.25 and the old mode keeps 1 * 0.75. These values are exact in
	// binary, so == will do.
	EXPECT_EQ(W({0.25f, 0.75f}), Weights());
	Kelvo_Vector_3 xPosition;
	m_rxList.GetInterpolatedPosition(xPosition);
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(2, 0, 0), xPosition));

	// Three modes at 0.5, 0.3, 0.2 stepped to 0.6: the older two keep their proportions.
	m_rxList.AddNewMode(Mode("newest", 3), true);
	m_rxList.m_apxMode[0]->m_fInterpolationWeight = 0.5f;
	m_rxList.m_apxMode[1]->m_fInterpolationWeight = 0.3f;
	m_rxList.m_apxMode[2]->m_fInterpolationWeight = 0.2f;
	SetFrameTime(0.1f);
	// The front goes from 0.5 to 0.5 + 0.1 / 1 = 0.6. The others shared 0.5 and now share 0.4, a
	// factor of 0.8: 0.3 becomes 0.24 and 0.2 becomes 0.16.
	m_rxList.UpdateInterpolation(1.0f);
	EXPECT_TRUE(Invariants());
	const W afWeights = Weights();
	// Stops the test here if a mode is missing, before the indexing below runs past the end.
	ASSERT_EQ(3u, afWeights.size());
	EXPECT_FLOAT_EQ(0.6f, afWeights[0]);
	EXPECT_FLOAT_EQ(0.24f, afWeights[1]);
	EXPECT_FLOAT_EQ(0.16f, afWeights[2]);
}

TEST_F(Vand_CameraModeList_Test, StepReachingOneEndsTheBlendInTheSameCall)
{
	m_rxList.AddNewMode(Mode("old", 1), false);
	m_rxList.AddNewMode(Mode("new", 2), true);
	// 0.75 + 0.25 / 1 lands exactly on 1, so the old mode must be gone after this one call,
	// without waiting for another step.
	m_rxList.m_apxMode[0]->m_fInterpolationWeight = 0.75f;
	m_rxList.m_apxMode[1]->m_fInterpolationWeight = 0.25f;
	SetFrameTime(0.25f);
	m_rxList.UpdateInterpolation(1.0f);
	EXPECT_TRUE(Invariants());
	EXPECT_EQ(Slots({"new", "-", "-", "-", "-"}), Names());
	EXPECT_EQ(W({1.0f}), Weights());
	EXPECT_EQ(std::vector<std::string>({"delete old"}), g_axLog);
}

// A volume's blend time of 0 is a cut to the new mode, also in a frame of time 0 (0 / 0 otherwise).
TEST_F(Vand_CameraModeList_Test, ABlendTimeOfZeroGivesTheFrontModeItsFullWeightInAFrameOfNoTime)
{
	for (const f32 fFrameTime : {0.0f, 0.25f})
	{
		// In the second pass this cut also clears out the mode left by the first.
		m_rxList.AddNewMode(Mode("old", 1), false);
		m_rxList.AddNewMode(Mode("new", 2), true);
		SetFrameTime(fFrameTime);
		m_rxList.UpdateInterpolation(0.0f);
		EXPECT_TRUE(Invariants()) << fFrameTime;
		EXPECT_EQ(Slots({"new", "-", "-", "-", "-"}), Names()) << fFrameTime;
		EXPECT_EQ(W({1.0f}), Weights()) << fFrameTime;
	}
}

TEST_F(Vand_CameraModeList_Test, FifthModePushesOutTheOldestAndInheritsItsWeight)
{
	FourModes(0.4f, 0.3f, 0.2f, 0.1f);
	m_rxList.AddNewMode(Mode("e", 5), true);
	EXPECT_TRUE(Invariants());
	EXPECT_EQ(Slots({"e", "a", "b", "c", "-"}), Names());
	// The new mode takes the 0.1 of d in place of the usual 0; starting at 0 would leave the sum
	// at 0.9.
	EXPECT_EQ(W({0.1f, 0.4f, 0.3f, 0.2f}), Weights());
	EXPECT_EQ(std::vector<std::string>({"delete d"}), g_axLog);
}

TEST_F(Vand_CameraModeList_Test, CutDeletesTheBlendedModesButNotTheDebugCamera)
{
	FourModes(0.4f, 0.3f, 0.2f, 0.1f);
	m_rxList.ToggleDebugFlyCam();
	m_rxList.AddNewMode(Mode("cut", 9), false);
	EXPECT_TRUE(Invariants());
	EXPECT_EQ(1, m_rxList.m_iNumActiveBlendedModes);
	EXPECT_EQ(1.0f, m_rxList.m_apxMode[0]->m_fInterpolationWeight);
	EXPECT_NE(nullptr, m_rxList.GetDebugFlyCam());
	// One entry each for a to d. The debug camera is no LoggingMode and would not show here, hence
	// the pointer check above.
	EXPECT_EQ(4u, g_axLog.size());
	// A null mode is ignored in both forms: even as a cut it leaves the current mode in place.
	m_rxList.AddNewMode(nullptr, false);
	m_rxList.AddNewMode(nullptr, true);
	EXPECT_EQ(1, m_rxList.m_iNumActiveBlendedModes);
}

// A blend into an empty list has nothing to blend from: the mode comes in whole, so the weights still
// add up to 1.
TEST_F(Vand_CameraModeList_Test, BlendedAddIntoAnEmptyListTakesWeightOne)
{
	m_rxList.AddNewMode(Mode("a"), true);
	EXPECT_TRUE(Invariants());
	EXPECT_EQ(W({1.0f}), Weights());
}

TEST_F(Vand_CameraModeList_Test, TrySwapModesBringsAnOlderModeOfTheVolumeToTheFront)
{
	struct Case
	{
		u32 uVolume;
		bool bInterpolate;
		bool bSwapped;
		Slots axAfter;
	};
	const Case axCases[] = {
		{3, true, true, {"c", "b", "a", "d", "-"}},	 // the returning mode keeps its weight
		{4, true, true, {"d", "b", "c", "a", "-"}},	 //
		{4, false, false, {"a", "b", "c", "d", "-"}}, // a cut never swaps
		{1, true, false, {"a", "b", "c", "d", "-"}},	 // the front mode itself is not searched
		{7, true, false, {"a", "b", "c", "d", "-"}},
	};
	for (const Case& rxCase : axCases)
	{
		m_rxList.Reset();
		FourModes(0.4f, 0.3f, 0.2f, 0.1f);
		EXPECT_EQ(rxCase.bSwapped, m_rxList.TrySwapModes(rxCase.uVolume, rxCase.bInterpolate)) << rxCase.uVolume;
		EXPECT_EQ(rxCase.axAfter, Names()) << rxCase.uVolume;
		EXPECT_TRUE(Invariants());
	}
	m_rxList.Reset();
	m_rxList.AddNewMode(Mode("only", 3), false);
	// The only mode is the front one, so there is nothing older to bring back.
	EXPECT_FALSE(m_rxList.TrySwapModes(3, true));
	m_rxList.Reset();
	FourModes(0.4f, 0.3f, 0.2f, 0.1f);
	m_rxList.TrySwapModes(3, true);
	// Weights travel with their modes: c brings its 0.2 to the front and a takes its 0.4 to slot
	// 2, so the mix is the same right after the swap.
	EXPECT_EQ(W({0.2f, 0.3f, 0.4f, 0.1f}), Weights());
}

TEST_F(Vand_CameraModeList_Test, DebugFlyCameraTogglesInItsOwnSlotAndIsUpdatedLast)
{
	FourModes(0.4f, 0.3f, 0.2f, 0.1f);
	m_rxList.ToggleDebugFlyCam();
	EXPECT_NE(nullptr, m_rxList.GetDebugFlyCam());
	EXPECT_EQ(4, m_rxList.m_iNumActiveBlendedModes);
	g_axLog.clear();
	// The player is moved before the update, so z 7 in the log shows that each mode's target was
	// refreshed ahead of its own Update.
	Place(*m_axPlayers[0], Kelvo_Vector_3(0, 0, 7));
	m_rxList.Update();
	EXPECT_EQ(std::vector<std::string>({"update a at z 7", "update b at z 7", "update c at z 7", "update d at z 7"}),
			  g_axLog);
	m_rxList.ToggleDebugFlyCam();
	EXPECT_EQ(nullptr, m_rxList.GetDebugFlyCam());
	EXPECT_EQ(Slots({"a", "b", "c", "d", "-"}), Names());
	EXPECT_TRUE(Invariants());
}

TEST_F(Vand_CameraModeList_Test, BlendedFieldOfViewIsForcedOnlyWhileDifferentViewsAreMixed)
{
	struct Case
	{
		f32 fFront, fOld, fFrontWeight;
		f32 fFOV;
		bool bForce;
	};
	const Case axCases[] = {
		{1.0f, 1.0f, 0.3f, 1.0f, false}, // equal views never force, whatever the weights
		{1.0f, 1.0f, 0.0f, 1.0f, false},
		{1.2f, 1.0f, 0.5f, 1.1f, true},
		{1.2f, 1.0f, 0.0f, 1.0f, true}, // the older mode differs from the front and weighs 1
	};
	for (const Case& rxCase : axCases)
	{
		m_rxList.Reset();
		m_rxList.AddNewMode(Mode("old", 1, rxCase.fOld), false);
		m_rxList.AddNewMode(Mode("new", 2, rxCase.fFront), true);
		// Set by hand, without a step, so that a front weight of 0 can be tested too; 1.2 and 1.0
		// at half each give 1.1.
		m_rxList.m_apxMode[0]->m_fInterpolationWeight = rxCase.fFrontWeight;
		m_rxList.m_apxMode[1]->m_fInterpolationWeight = 1.0f - rxCase.fFrontWeight;
		f32 fFOV;
		bool bForce;
		m_rxList.GetInterpolatedFOV(fFOV, bForce);
		EXPECT_FLOAT_EQ(rxCase.fFOV, fFOV) << rxCase.fFront << " " << rxCase.fFrontWeight;
		EXPECT_EQ(rxCase.bForce, bForce) << rxCase.fFront << " " << rxCase.fFrontWeight;
	}
	// Only the modes of weight 0 differ: nothing forces.
	m_rxList.Reset();
	m_rxList.AddNewMode(Mode("old", 1, 1.0f), false);
	// Keeps the weight 0 of its blended add, as no step runs here, so its 1.4 has no part in the
	// result.
	m_rxList.AddNewMode(Mode("new", 2, 1.4f), true);
	m_rxList.AddNewMode(Mode("newest", 3, 1.0f), true);
	m_rxList.m_apxMode[0]->m_fInterpolationWeight = 0.5f;
	m_rxList.m_apxMode[2]->m_fInterpolationWeight = 0.5f;
	f32 fFOV;
	bool bForce;
	m_rxList.GetInterpolatedFOV(fFOV, bForce);
	EXPECT_FALSE(bForce);
}

TEST_F(Vand_CameraModeList_Test, ResetBlendedKeepsOrDropsTheFront)
{
	FourModes(0.4f, 0.3f, 0.2f, 0.1f);
	m_rxList.ResetBlended(true);
	// The front had 0.4 and must now have 1, or the sum check fails.
	EXPECT_TRUE(Invariants());
	EXPECT_EQ(Slots({"a", "-", "-", "-", "-"}), Names());
	m_rxList.ResetBlended(false);
	EXPECT_TRUE(Invariants());
	EXPECT_EQ(0, m_rxList.m_iNumActiveBlendedModes);
	// Three deletions from the first reset and one from the second: each mode is deleted exactly
	// once.
	EXPECT_EQ(4u, g_axLog.size());
}
} // namespace
