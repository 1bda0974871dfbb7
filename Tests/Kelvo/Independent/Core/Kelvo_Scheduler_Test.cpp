// The scheduler's due times, its per-frame budget and the deferral of changes made from callbacks.
// Time is set directly: scaled time through the timer's static, real time through virtual ticks.
#include <gtest/gtest.h>

#include <vector>

#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/Core/Kelvo_Callback_Float.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Scheduler.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"

namespace
{
struct Brain
{
	int m_iId = 0;
	std::vector<float> m_afRuns; // the period passed to each run
	Kelvo_Scheduler* m_pxScheduler = nullptr;
	int m_iHandleToRemove = -1;
	const Kelvo_Callback_Base* m_pxToRegister = nullptr;
	int m_iRegistered = -1;

	void Think(float fPeriod) { m_afRuns.push_back(fPeriod); }
	void ThinkAndRemove(float fPeriod)
	{
		Think(fPeriod);
		m_pxScheduler->UnregisterCallback(m_iHandleToRemove);
	}
	void ThinkAndRegister(float fPeriod)
	{
		Think(fPeriod);
		if (m_pxToRegister)
			m_iRegistered = m_pxScheduler->RegisterCallback(0.001f, m_pxToRegister);
		m_pxToRegister = nullptr;
	}
};

class Kelvo_Scheduler_Test : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Host_TimeSetVirtual(true);
		Kelvo_Timers::Reset();
		Kelvo_Timers::s_fLocalScaledTime = 10.0f;
		Kelvo_Random::Initialise();
	}

	static int Register(Kelvo_Scheduler& rxScheduler, Brain& rxBrain, float fPeriod,
						void (Brain::*pfnThink)(float) = &Brain::Think)
	{
		// The scheduler keeps its own copy: this one goes at once.
		const Kelvo_Callback_Float<Brain> xCallback(&rxBrain, pfnThink);
		return rxScheduler.RegisterCallback(fPeriod, &xCallback);
	}
	static float FirstDue(const Kelvo_Scheduler& rxScheduler)
	{
		return rxScheduler.GetQueue().GetHead()->m_pxObject->m_fNextExecutionTime;
	}
	static void UpdateAt(Kelvo_Scheduler& rxScheduler, float fScaledTime)
	{
		Kelvo_Timers::s_fLocalScaledTime = fScaledTime;
		rxScheduler.Update();
	}
};
} // namespace

// A member-function callback is two words here: the copies are sized from the type.
TEST_F(Kelvo_Scheduler_Test, CallbackCopiesHoldMemberFunctionCallbacks)
{
	static_assert(sizeof(Kelvo_Callback_Float<Brain>) > 20);
	static_assert(sizeof(Kelvo_Callback_Float<Brain>) <= KELVO_CALLBACK_FLOAT_SIZE);
	Kelvo_Scheduler xScheduler;
	Brain axBrains[20];
	for (int i = 0; i < 20; ++i)
	{
		axBrains[i].m_iId = i;
		EXPECT_EQ(Register(xScheduler, axBrains[i], 0.001f), i);
	}
	EXPECT_EQ(xScheduler.GetNumEntries(), 20);
	UpdateAt(xScheduler, 10.5f);
	for (const Brain& rxBrain : axBrains)
		EXPECT_EQ(rxBrain.m_afRuns.size(), 1u) << rxBrain.m_iId;
}

TEST_F(Kelvo_Scheduler_Test, FirstDueTimeIsDrawnWithinThePeriod)
{
	Kelvo_Scheduler xScheduler;
	Brain xBrain;
	for (int i = 0; i < 50; ++i)
	{
		const int iHandle = Register(xScheduler, xBrain, 1.0f);
		const float fDue = FirstDue(xScheduler);
		EXPECT_GE(fDue, 10.0f);
		EXPECT_LT(fDue, 11.0f);
		xScheduler.UnregisterCallback(iHandle);
	}
	EXPECT_EQ(xScheduler.GetNumEntries(), 0);
}

// Due means strictly earlier than now; a run passes the time since the previous one and comes due
// again a period later.
TEST_F(Kelvo_Scheduler_Test, RunsWhatIsDueAndReschedules)
{
	Kelvo_Scheduler xScheduler;
	Brain xBrain;
	Register(xScheduler, xBrain, 1.0f);
	const float fDue = FirstDue(xScheduler);
	UpdateAt(xScheduler, fDue);
	EXPECT_TRUE(xBrain.m_afRuns.empty());
	UpdateAt(xScheduler, fDue + 0.25f);
	ASSERT_EQ(xBrain.m_afRuns.size(), 1u);
	EXPECT_FLOAT_EQ(xBrain.m_afRuns[0], 1.25f);
	EXPECT_FLOAT_EQ(FirstDue(xScheduler), fDue + 1.25f);
	UpdateAt(xScheduler, fDue + 1.0f);
	EXPECT_EQ(xBrain.m_afRuns.size(), 1u);
	UpdateAt(xScheduler, fDue + 1.5f);
	ASSERT_EQ(xBrain.m_afRuns.size(), 2u);
	EXPECT_FLOAT_EQ(xBrain.m_afRuns[1], 1.25f);
}

// While the game is paused (scaled time stands still) nothing runs again, however short its period.
TEST_F(Kelvo_Scheduler_Test, PausedTimeRunsNothingTwice)
{
	Kelvo_Scheduler xScheduler;
	Brain xBrain;
	Register(xScheduler, xBrain, 0.000001f);
	UpdateAt(xScheduler, 20.0f);
	UpdateAt(xScheduler, 20.0f);
	EXPECT_EQ(xBrain.m_afRuns.size(), 1u);
	UpdateAt(xScheduler, 20.5f);
	EXPECT_EQ(xBrain.m_afRuns.size(), 2u);
}

// A new callback counts as costing its whole period: behind another one in the same update it waits,
// and runs once it is the first due.
TEST_F(Kelvo_Scheduler_Test, BudgetHoldsBackAnExpensiveNewcomer)
{
	Kelvo_Scheduler xScheduler;
	Brain xSlow, xQuick;
	Register(xScheduler, xSlow, 1.0f);
	Register(xScheduler, xQuick, 0.000001f);
	UpdateAt(xScheduler, 11.5f);
	EXPECT_EQ(xQuick.m_afRuns.size(), 1u);
	EXPECT_TRUE(xSlow.m_afRuns.empty());
	UpdateAt(xScheduler, 12.0f);
	EXPECT_EQ(xSlow.m_afRuns.size(), 1u);
	EXPECT_EQ(xQuick.m_afRuns.size(), 2u); // cheap by now: runs behind it within the budget
}

// Removal and registration asked for from inside a callback wait for the end of the update.
TEST_F(Kelvo_Scheduler_Test, ChangesFromCallbacksTakeEffectAfterTheUpdate)
{
	Kelvo_Scheduler xScheduler;
	Brain xRemover, xRegistrar, xNewcomer;
	xRemover.m_pxScheduler = xRegistrar.m_pxScheduler = &xScheduler;
	xRemover.m_iHandleToRemove = Register(xScheduler, xRemover, 0.000001f, &Brain::ThinkAndRemove);
	Register(xScheduler, xRegistrar, 0.000001f, &Brain::ThinkAndRegister);
	const Kelvo_Callback_Float<Brain> xNew(&xNewcomer, &Brain::Think);
	xRegistrar.m_pxToRegister = &xNew;

	UpdateAt(xScheduler, 11.0f);
	EXPECT_EQ(xRemover.m_afRuns.size(), 1u);
	EXPECT_EQ(xRegistrar.m_afRuns.size(), 1u);
	EXPECT_EQ(xRegistrar.m_iRegistered, 2);
	EXPECT_TRUE(xNewcomer.m_afRuns.empty());
	EXPECT_EQ(xScheduler.GetNumEntries(), 2); // one gone, one come
	EXPECT_EQ(xScheduler.GetQueue().GetNumEntries(), 2);

	UpdateAt(xScheduler, 13.0f);
	EXPECT_EQ(xRemover.m_afRuns.size(), 1u);
	EXPECT_EQ(xRegistrar.m_afRuns.size(), 2u);
	EXPECT_EQ(xNewcomer.m_afRuns.size(), 1u);

	xScheduler.UnregisterCallback(12345);
	EXPECT_EQ(xScheduler.GetNumEntries(), 2);
}
