/*
 * Puts a recorder in place of the skin and hierarchy render functions, so that a test can compare
 * the order of draws by name. Model makes a model and files its name under its address; RecordDraw
 * looks that address up and adds the name to a list shared by the whole file. SetUp empties the
 * list and TearDown takes the hooks out again.
 */
#include "Tests/Support/Test_SortedRenderModels.h"

#include <cstdio>
#include <map>

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_SortedRender.h"

namespace
{
Test_SortedRenderModels::Names s_axDrawn;
// Keyed by address, so a model must stay where it was made for as long as it may be drawn.
std::map<const Kelvo_Animation*, std::string> s_xNames;

void RecordDraw(Kelvo_Animation* pxAnimation, u32, u32, const Kelvo_Vector_3&, f32) { s_axDrawn.push_back(s_xNames[pxAnimation]); }
} // namespace

void Test_SortedRenderModels::SetUp()
{
	// The rigid skin keeps its default count; this is the one difference the fixture makes between
	// the two skins.
	m_xSmoothSkin.NumberOfVertices = 10;
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS] = true;
	Kelvo_Hierarchy_System::s_pfnSkinRenderFunction = RecordDraw;
	Kelvo_Hierarchy_System::s_pfnHierarchyRenderFunction = RecordDraw;
	ClearDrawn();
}

void Test_SortedRenderModels::TearDown()
{
	Kelvo_SortedRender::End();
	Kelvo_Hierarchy_System::s_pfnSkinRenderFunction = nullptr;
	Kelvo_Hierarchy_System::s_pfnHierarchyRenderFunction = nullptr;
	Kelvo_Hierarchy_System::s_pxSkin = nullptr;
	// The models are members and are destroyed after this, so no name is left under an address
	// that may be used again.
	s_xNames.clear();
}

Kelvo_Animation& Test_SortedRenderModels::Model(bool bSmooth, f32 fAlpha, const std::string& xName)
{
	// Each model has its own allocation, so the returned reference and the address in s_xNames
	// hold while more models are added.
	m_apxModels.push_back(std::make_unique<Kelvo_Animation>(0u));
	Kelvo_Animation& rxModel = *m_apxModels.back();
	rxModel.Skin = bSmooth ? &m_xSmoothSkin : &m_xRigidSkin;
	rxModel.GetTweenStore()->SetNumberOfBones(1); // a pose to draw
	rxModel.m_xRGBA.m_fA = fAlpha;
	char acAlpha[16];
	// "%g" drops trailing zeros: alpha 0.5 gives "rigid 0.5" and 1.0 gives "rigid 1".
	std::snprintf(acAlpha, sizeof(acAlpha), "%g", fAlpha);
	s_xNames[&rxModel] = xName.empty() ? std::string(bSmooth ? "smooth " : "rigid ") + acAlpha : xName;
	return rxModel;
}

const Test_SortedRenderModels::Names& Test_SortedRenderModels::Drawn() { return s_axDrawn; }

void Test_SortedRenderModels::ClearDrawn() { s_axDrawn.clear(); }

std::vector<u32> Test_SortedRenderModels::Keys()
{
	std::vector<u32> auKeys;
	for (int i = 0; i < Kelvo_SortedRender::GetQueueSize(); ++i)
		auKeys.push_back(Kelvo_SortedRender::GetQueued(i)->m_uSortKey);
	return auKeys;
}
