// Questions about boxes and points: the tree test, the culling lists, the visible-module test and the
// module of a position.
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_LBAABB_Tree.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_Handler.h"

namespace
{
Kelvo_Bounding_Box PointBox(const Kelvo_Vector_3& rxPoint)
{
	Kelvo_Bounding_Box xBox;
	xBox.Reset();
	xBox.Set(rxPoint);
	return xBox;
}
} // namespace

void Kelvo_Module_Handler::TestModuleTree(const Kelvo_Bounding_Box& rxBox, ModuleCallback pfnCallback)
{
	// Only the handler is put back after the walk. The box and the callback are not, so a nested
	// test would leave the outer walk using the inner one's.
	Kelvo_Module_Handler* pxSaved = s_pxCallbackHandler;
	s_xModuleTestBB = rxBox;
	s_pxCallbackHandler = this;
	s_pModuleTestCallbackFunction = pfnCallback;
	if (m_pxLBAABBModuleTree)
		m_pxLBAABBModuleTree->TestTreeWithBB(rxBox, ModuleTestInternalCallback, 0);
	s_pxCallbackHandler = pxSaved;
}

// A tree leaf names a module through the conversion array; the module's own box decides. Entries
// naming no module of the storage (which the readers refuse) are passed over.
void Kelvo_Module_Handler::ModuleTestInternalCallback(unsigned int uLeaf)
{
	const Kelvo_Module_Handler& h = *s_pxCallbackHandler;
	if (uLeaf >= h.m_uConversionArraySize)
		return;
	const u32 uModule = h.m_puModuleTreeLBAABBConversionArray[uLeaf];
	Kelvo_Bounding_Box xBox;
	// The order matters: the index is checked before ModuleStorage is read, and xBox is meaningful
	// only once GetWorldBox has succeeded.
	if (uModule < u32(h.NumberOfModules) && h.ModuleStorage[uModule].GetWorldBox(xBox) && xBox.Overlaps(s_xModuleTestBB))
		s_pModuleTestCallbackFunction(uModule);
}

// The list holds one kind of module at a time, and interior ones win. With room for 4, exterior 7
// and 8 followed by interior 2 leave just 2, and a later exterior 9 is dropped. Scenery modules
// are not listed.
void Kelvo_Module_Handler::AddToCullingList(unsigned short* pusList, unsigned short& rusCount, u32 uCapacity,
											unsigned int uModule)
{
	const Kelvo_Environment_Module* pxModule = GetEnvModule(uModule);
	if (!m_bInitialised || !pxModule || pxModule->IsScenery())
		return;
	if (rusCount > 0)
	{
		// An overflowed list counts as interior, so nothing restarts it: a later exterior module
		// is dropped, and an interior one finds the list still full.
		const bool bFirstInterior = pusList[0] == kusEndOfList || !IsExteriorModule(pusList[0]);
		if (bFirstInterior != !pxModule->IsExterior())
		{
			if (pxModule->IsExterior())
				return;
			rusCount = 0;
		}
	}
	// The count stays at the capacity, so the end mark remains in the first slot until the list is
	// copied out.
	if (rusCount >= uCapacity)
		pusList[0] = kusEndOfList;
	else
		pusList[rusCount++] = u16(uModule);
}

void Kelvo_Module_Handler::CullingListModuleCallback(unsigned int uModule)
{
	AddToCullingList(s_ausModuleList, s_usNumModulesInList, kuFixedListLength, uModule);
}

void Kelvo_Module_Handler::FillModuleList(unsigned short* pusOut)
{
	for (u32 i = 0; i < s_usNumModulesInList; ++i)
		pusOut[i] = s_ausModuleList[i];
	// Modules 5 and 8 give 5, 8, 0xFFFF, while four modules fill all four slots with no end mark.
	// Readers must therefore also stop at kuFixedListLength, and pusOut needs that many entries.
	if (s_usNumModulesInList < kuFixedListLength)
		pusOut[s_usNumModulesInList] = kusEndOfList;
	// The list gathers modules across tests until this point, so copying it out is what readies it
	// for the next one.
	s_usNumModulesInList = 0;
}

void Kelvo_Module_Handler::SetLengthOfVariableLengthCullingList(unsigned short usLength)
{
	s_usMaxNumModulesInVariableList = usLength < kuMaxVariableListLength ? usLength : kuMaxVariableListLength;
}

void Kelvo_Module_Handler::VariableLengthCullingListCallback(unsigned int uModule)
{
	AddToCullingList(s_ausVariableLengthModuleList, s_usNumModulesInVariableList, s_usMaxNumModulesInVariableList,
					 uModule);
}

bool Kelvo_Module_Handler::FillVariableLengthModuleList(unsigned short* pusOut)
{
	const u32 uCount = s_usNumModulesInVariableList;
	for (u32 i = 0; i < uCount; ++i)
		pusOut[i] = s_ausVariableLengthModuleList[i];
	// The comparison is with the full 16, not the length set: a list limited to 6 and holding 6
	// puts its end mark in pusOut[6], so pusOut needs one entry beyond a set length under 16.
	if (uCount < kuMaxVariableListLength)
		pusOut[uCount] = kusEndOfList;
	s_usNumModulesInVariableList = 0;
	// The count is tested too because the first slot may still hold the mark of an earlier
	// overflow, which says nothing about a list that is now empty.
	return !(uCount != 0 && s_ausVariableLengthModuleList[0] == kusEndOfList);
}

bool Kelvo_Module_Handler::DoesBBIntersectVisibleModule(const Kelvo_Bounding_Box& rxBox, int* piLastKnownModule)
{
	if (!HasLists())
		return false;
	const u8 ucBit = Kelvo_Camera::s_ucCameraIndexBitFlag;
	if (piLastKnownModule && *piLastKnownModule >= 0 && *piLastKnownModule < NumberOfModules)
	{
		const int m = *piLastKnownModule;
		Kelvo_Bounding_Box xBox;
		// Only an interior module may answer early; an exterior one could still lose to an
		// interior module that the walk finds.
		if (!IsExteriorModule(u32(m)) && (RenderList[m] & ucBit) && ModuleStorage[m].GetWorldBox(xBox) &&
			xBox.Overlaps(rxBox))
			return true;
	}
	s_iVisibleModule = -1;
	s_bInNonExteriorModule = false;
	TestModuleTree(rxBox, CullingTestModuleInternalCallback);
	// The cache is overwritten with -1 when nothing visible is touched, so the next call goes
	// straight to the walk.
	if (piLastKnownModule)
		*piLastKnownModule = s_iVisibleModule;
	return s_iVisibleModule != -1;
}

// The last visible module of the winning kind: interior modules drop what exterior ones found.
void Kelvo_Module_Handler::CullingTestModuleInternalCallback(unsigned int uModule)
{
	Kelvo_Module_Handler& h = *s_pxCallbackHandler;
	const Kelvo_Environment_Module* pxModule = h.GetEnvModule(uModule);
	if (!h.m_bInitialised || !pxModule || pxModule->IsScenery())
		return;
	if (!pxModule->IsExterior() && !s_bInNonExteriorModule)
	{
		// The switch happens even if this interior module is not drawn: a drawn exterior 3
		// followed by an undrawn interior 5 leaves -1.
		s_bInNonExteriorModule = true;
		s_iVisibleModule = -1;
	}
	else if (pxModule->IsExterior() && s_bInNonExteriorModule)
		return;
	if (h.RenderList[uModule] & Kelvo_Camera::s_ucCameraIndexBitFlag)
		s_iVisibleModule = int(uModule);
}

int Kelvo_Module_Handler::GetModuleIndexFromPosition(const Kelvo_Vector_3& rxPosition, int iLastKnownModule,
													  bool bCheckScenery)
{
	if (iLastKnownModule >= 0 && iLastKnownModule < NumberOfModules && !IsExteriorModule(u32(iLastKnownModule)))
	{
		const Kelvo_CollisionMesh* pxMesh = ModuleStorage[iLastKnownModule].m_pxCollisionMesh;
		// The point is moved into the mesh's space instead of moving the box: with Position.x at
		// 100, a point at x 103 is tested as 3.
		if (pxMesh && pxMesh->m_xBoundingBox.Contains(rxPosition - ModuleStorage[iLastKnownModule].Position))
			return iLastKnownModule;
	}
	// The callbacks read -1 as nothing found yet, and it is also the answer when no module holds
	// the point.
	s_iLastModuleIndex = -1;
	if (m_pxLBAABBModuleTree)
		TestModuleTree(PointBox(rxPosition), bCheckScenery ? ModuleIndexIncludingSceneryFromPositionInternalCallback
														   : ModuleIndexFromPositionInternalCallback);
	return s_iLastModuleIndex;
}

// An interior module is taken at once (a later one replacing it), an exterior one only while none
// is found.
void Kelvo_Module_Handler::ModuleIndexIncludingSceneryFromPositionInternalCallback(unsigned int uModule)
{
	// Exterior 4, interior 2 and exterior 6, found in that order, give 2.
	if (!s_pxCallbackHandler->IsExteriorModule(uModule) || s_iLastModuleIndex == -1)
		s_iLastModuleIndex = int(uModule);
}

void Kelvo_Module_Handler::ModuleIndexFromPositionInternalCallback(unsigned int uModule)
{
	const Kelvo_Environment_Module* pxModule = s_pxCallbackHandler->GetEnvModule(uModule);
	if (!pxModule || pxModule->IsScenery())
		return;
	ModuleIndexIncludingSceneryFromPositionInternalCallback(uModule);
}
