// Per-camera visibility: the modules that hold the camera and their links, then the view test.
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_Handler.h"

void Kelvo_Module_Handler::ClearCameraBit(u8 ucBit)
{
	const u8 ucKeep = u8(~ucBit);
	for (s32 i = 0; i < NumberOfModules; ++i)
	{
		RenderList[i] &= ucKeep;
		LinkedInList[i] &= ucKeep;
	}
}

void Kelvo_Module_Handler::Update(const Kelvo_Vector_3* pxPosition, const int* piModule)
{
	if (!HasLists())
		return;
	const u8 ucBit = Kelvo_Camera::s_ucCameraIndexBitFlag;
	if (!m_bUseModLinks)
	{
		for (s32 i = 0; i < NumberOfModules; ++i)
			RenderList[i] |= ucBit;
		return;
	}
	const Kelvo_Vector_3& rxPosition = pxPosition ? *pxPosition : Kelvo_Camera::GetPosition();
	if (piModule)
	{
		ClearCameraBit(ucBit);
		if (*piModule >= 0 && *piModule < NumberOfModules)
			AddLinksFromModule(unsigned(*piModule));
		return;
	}
	if (!m_pxLBAABBModuleTree)
		return;
	Kelvo_Bounding_Box xPoint;
	xPoint.Reset();
	xPoint.Set(rxPosition);
	TestModuleTree(xPoint, BuildRenderListInternalCallback);
}

void Kelvo_Module_Handler::BuildRenderListInternalCallback(unsigned int uModule)
{
	s_pxCallbackHandler->AddLinksFromModule(uModule);
}

// Interior modules win over exterior ones; the modules of the winning kind are united. The first
// module taken in an update clears what the camera's bits held before.
void Kelvo_Module_Handler::AddLinksFromModule(unsigned int uModule)
{
	const Kelvo_Environment_Module* pxEnvModule = GetEnvModule(uModule);
	if (!pxEnvModule || !HasLists() || uModule >= u32(NumberOfModules) || pxEnvModule->IsScenery())
		return;
	const u8 ucBit = Kelvo_Camera::s_ucCameraIndexBitFlag;
	const bool bInterior = !pxEnvModule->IsExterior();
	if (bInterior != s_bInNonExteriorModuleForUpdate)
	{
		if (!bInterior)
			return;
		s_bInNonExteriorModuleForUpdate = true;
		ClearCameraBit(ucBit);
	}
	else if (s_bFirstModuleFound)
		ClearCameraBit(ucBit);
	s_bFirstModuleFound = false;
	RenderList[uModule] |= ucBit;
	LinkedInList[uModule] |= ucBit;
	m_pxEnv->m_uReqdRegionsThisFrame |= pxEnvModule->m_uReqdRegions;
	const Kelvo_Module& rxModule = ModuleStorage[uModule];
	for (s32 i = 0; i < rxModule.NumberOfVisibleModules; ++i)
	{
		const s32 iLink = rxModule.VisibleModules[i];
		if (iLink < 0 || iLink >= NumberOfModules)
			continue;
		if (!(RenderList[iLink] & ucBit))
		{
			RenderList[iLink] |= ucBit;
			m_pxEnv->m_uVisRegionsThisFrame |= m_pxEnv->Modules[iLink].GetRegionBit();
		}
		LinkedInList[iLink] |= ucBit;
	}
}

// The module's bounding sphere against a plane through the eye and the four sides of the view; no
// far test. A module without a collision mesh has no sphere and passes.
bool Kelvo_Module_Handler::IsModuleVisible(const Kelvo_Module& rxModule) const
{
	if (!m_bUseFrustumCulling || !rxModule.m_pxCollisionMesh)
		return true;
	const Kelvo_CameraData& c = Kelvo_Camera::GetCurrentCamera();
	const f32 r = rxModule.m_pxCollisionMesh->m_fBoundingRadius;
	const Kelvo_Vector_3 d = rxModule.Centre - c.Position;
	const Kelvo_Matrix_3x3& o = c.Orientation;
	const f32 x = o.e11 * d.x + o.e21 * d.y + o.e31 * d.z;
	const f32 y = o.e12 * d.x + o.e22 * d.y + o.e32 * d.z;
	const f32 z = o.e13 * d.x + o.e23 * d.y + o.e33 * d.z;
	const f32 k = z * c.TanHalfFovX;
	const f32 fSideX = r * c.OneOverCosHalfFovX;
	const f32 fSideY = r * c.OneOverCosHalfFovY;
	const f32 kY = k * c.YOverXAspectRatio;
	return z + r >= 0.0f && x - k <= fSideX && -x - k <= fSideX && y - kY <= fSideY && -y - kY <= fSideY;
}

void Kelvo_Module_Handler::CullRenderListForCurCam()
{
	if (!HasLists())
		return;
	const Kelvo_Vector_3 xCameraPosition = Kelvo_Camera::GetPosition();
	if (m_bUseCameraPositionOverride)
		Kelvo_Camera::SetPosition(m_xCameraPositionOverride);
	const u8 ucBit = Kelvo_Camera::s_ucCameraIndexBitFlag;
	for (s32 i = 0; i < NumberOfModules; ++i)
	{
		if (!(LinkedInList[i] & ucBit))
			continue;
		if (IsModuleVisible(ModuleStorage[i]))
			RenderList[i] |= ucBit;
		else
			RenderList[i] &= u8(~ucBit);
	}
	Kelvo_Camera::SetPosition(xCameraPosition);
}
