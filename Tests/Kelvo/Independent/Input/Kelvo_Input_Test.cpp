// The input registry's key queries over a controller whose values the test sets update by update.
#include "Kelvo/Independent/Input/Kelvo_Input.h"

#include <gtest/gtest.h>

#include "Tests/Support/Test_Controller.h"

// Key 1 of a three-key controller in slot 2, update by update.
TEST(Kelvo_Input, KeyQueriesFollowTheValuesUpdateByUpdate)
{
	struct Row
	{
		f32 m_fValue;
		bool m_bPressed, m_bDebounced;
	};
	const Row axRows[] = {
		{0.0f, false, false},
		{1.0f, true, true},	  // went down
		{1.0f, true, false},  // held
		{0.5f, true, false},  // partly released without reaching 0: no new press
		{0.0f, false, false},
		{0.25f, true, true},  // any value above 0 is pressed
		{-0.5f, false, false}, // negative counts as released
		{0.75f, true, true},
	};
	Test_Controller xController(2, 3);
	for (const Row& rxRow : axRows)
	{
		xController.m_afNext[1] = rxRow.m_fValue;
		Kelvo_Input::Update();
		EXPECT_EQ(Kelvo_Input::GetKeyValue(2, 1), rxRow.m_fValue);
		EXPECT_EQ(Kelvo_Input::IsKeyPressed(2, 1), rxRow.m_bPressed) << rxRow.m_fValue;
		EXPECT_EQ(Kelvo_Input::IsDebouncedKeyPressed(2, 1), rxRow.m_bDebounced) << rxRow.m_fValue;
	}
}

TEST(Kelvo_Input, MissingControllersAndKeysOutOfRangeReadReleased)
{
	Test_Controller xController(1, 3);
	xController.m_afNext = {0.5f, 1.0f, 0.25f};
	Kelvo_Input::Update();
	EXPECT_EQ(Kelvo_Input::GetController(1), &xController);
	for (u32 uController : {0u, 3u, 4u, 0xFFFFFFFFu})
	{
		EXPECT_EQ(Kelvo_Input::GetController(uController), nullptr);
		EXPECT_EQ(Kelvo_Input::GetKeyValue(uController, 0), 0.0f);
		EXPECT_FALSE(Kelvo_Input::IsKeyPressed(uController, 0));
		EXPECT_FALSE(Kelvo_Input::IsDebouncedKeyPressed(uController, 0));
	}
	for (u32 uKey : {3u, 4u, 0xFFFFFFFFu})
	{
		EXPECT_EQ(Kelvo_Input::GetKeyValue(1, uKey), 0.0f);
		EXPECT_FALSE(Kelvo_Input::IsDebouncedKeyPressed(1, uKey));
	}
	EXPECT_EQ(Kelvo_Input::GetAxisValue(1, 1, 1), 0.0f);
	EXPECT_EQ(Kelvo_Input::GetAxisValue(1, 0, 2), 0.25f);
	EXPECT_EQ(Kelvo_Input::GetAxisValue(1, 2, 0), -0.25f);
	EXPECT_EQ(Kelvo_Input::GetAxisValue(1, 0, 3), 0.5f);  // the other half alone
	EXPECT_EQ(Kelvo_Input::GetAxisValue(1, 3, 0), -0.5f); // signed
	Kelvo_Input::RegisterController(7, &xController);	  // no such slot
	EXPECT_EQ(Kelvo_Input::GetController(7), nullptr);
}

TEST(Kelvo_Input, ShutdownDeletesEveryControllerAndEmptiesEverySlot)
{
	new Test_Controller(0, 2);
	new Test_Controller(3, 2);
	Kelvo_Input::Shutdown();
	for (u32 i = 0; i < Kelvo_Input::MAX_CONTROLLERS; ++i)
		EXPECT_EQ(Kelvo_Input::GetController(i), nullptr);
	EXPECT_FALSE(Kelvo_Input::IsKeyPressed(0, 0));
	Kelvo_Input::Update(); // nothing left to update
}
