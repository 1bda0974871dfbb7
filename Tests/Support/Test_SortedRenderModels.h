#pragma once
// Models for the sorted-render tests, whose draws through the game's model hooks are recorded by
// name ("smooth" or "rigid" and the alpha, or the name given).
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"

class Test_SortedRenderModels : public ::testing::Test
{
public:
	typedef std::vector<std::string> Names;

protected:
	void SetUp() override;
	void TearDown() override;

	// A model with a smooth (or rigid) skin and the colour's alpha, named for the draws.
	Kelvo_Animation& Model(bool bSmooth, f32 fAlpha, const std::string& xName = "");
	static const Names& Drawn();
	static void ClearDrawn();
	// The queue's keys in queue order.
	static std::vector<u32> Keys();

private:
	Kelvo_Hierarchy_Skin m_xSmoothSkin, m_xRigidSkin;
	std::deque<std::unique_ptr<Kelvo_Animation>> m_apxModels;
};
