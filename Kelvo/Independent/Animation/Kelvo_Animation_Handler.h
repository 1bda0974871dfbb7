#pragma once
// The store of the level's skins by name hash (the animations' tree comes with the animation system).
// The store owns its skins and deletes them when it is emptied.
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"

class Kelvo_Hierarchy_Skin;

class Kelvo_Animation_Handler
{
public:
	Kelvo_TemplateHashTree<Kelvo_Hierarchy_Skin*> m_xSkinTree;

	Kelvo_Animation_Handler() = default;
	~Kelvo_Animation_Handler() { ReleaseAll(); }
	Kelvo_Animation_Handler(const Kelvo_Animation_Handler&) = delete;
	Kelvo_Animation_Handler& operator=(const Kelvo_Animation_Handler&) = delete;

	// True when a new skin was made under the name; false when the name is already loaded.
	bool NewSkin(const char* szSkinName, Kelvo_Hierarchy_Skin*& rpxSkin);
	Kelvo_Hierarchy_Skin* GetSkinByHash(u32 uHash) const;
	// Deletes every skin and empties the store.
	void ReleaseAll();
};
