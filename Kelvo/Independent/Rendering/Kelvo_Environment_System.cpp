/*
 * Finds or makes environments by the hash of their name and keeps one of them current. The current
 * pointer refers to data inside the tree, so both are cleared together whenever the tree is
 * emptied.
 */
#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

Kelvo_TemplateHashTree<Kelvo_Environment> Kelvo_Environment_System::s_xEnvironmentTree;
Kelvo_Environment* Kelvo_Environment_System::s_pxCurrentEnvironment = nullptr;

void Kelvo_Environment_System::Initialise() { Platform_Initialise(); }

void Kelvo_Environment_System::DestroyAll()
{
	s_xEnvironmentTree.Reset();
	s_pxCurrentEnvironment = nullptr;
}

void Kelvo_Environment_System::Reset()
{
	// The platform hook runs while the environments still exist; DestroyAll then releases them.
	Platform_Reset();
	DestroyAll();
}

void Kelvo_Environment_System::Shutdown()
{
	Platform_Shutdown();
	DestroyAll();
}

void Kelvo_Environment_System::Update()
{
	Platform_Update();
	if (!s_pxCurrentEnvironment)
		return;
	// Cleared after Platform_Update, so the masks gathered for this frame are still there during
	// it.
	s_pxCurrentEnvironment->m_uReqdRegionsThisFrame = 0;
	s_pxCurrentEnvironment->m_uVisRegionsThisFrame = 0;
}

Kelvo_Environment* Kelvo_Environment_System::CreateEnvironment(const char* szName)
{
	const char* szKey = szName ? szName : "";
	const u32 uHash = Kelvo_GetHashID(szKey);
	Kelvo_Environment* pxEnvironment = s_xEnvironmentTree.GetDataByHash(uHash, true);
	if (!pxEnvironment)
	{
		// The temporary has no name yet; the name is set on the stored environment once it has
		// been looked up again.
		if (!s_xEnvironmentTree.Add(uHash, Kelvo_Environment()))
			return nullptr;
		pxEnvironment = s_xEnvironmentTree.GetDataByHash(uHash, false);
		pxEnvironment->Name = szKey;
	}
	// Applies to an environment that was found as well as to a new one.
	if (!s_pxCurrentEnvironment)
		s_pxCurrentEnvironment = pxEnvironment;
	return pxEnvironment;
}
