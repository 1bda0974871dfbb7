#pragma once
// The store of the level's skins and animations, each under the name hash of its name. Lookups also
// search the chain of parent trees; two names with one hash are one entry. The store owns what it
// holds: an animation lives inside its tree node and is destroyed with it, a skin is deleted (with
// its level-of-detail chain) when the store is emptied.
//
// The chunk readers fill the store on the loading thread and take no lock; nothing reads the store
// while a level loads.
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Anim.h"
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"

class Kelvo_Hierarchy_Skin;

class Kelvo_Animation_Handler
{
public:
	Kelvo_TemplateHashTree<Kelvo_Hierarchy_Anim> m_xAnimTree;
	Kelvo_TemplateHashTree<Kelvo_Hierarchy_Skin*> m_xSkinTree;

	Kelvo_Animation_Handler() = default;
	~Kelvo_Animation_Handler() { ReleaseAll(); }
	Kelvo_Animation_Handler(const Kelvo_Animation_Handler&) = delete;
	Kelvo_Animation_Handler& operator=(const Kelvo_Animation_Handler&) = delete;

	// True and a new default record when the name is not loaded; false and the loaded record when it
	// is (null when no node could be added).
	bool NewAnimation(const char* szName, Kelvo_Hierarchy_Anim*& rpxAnim);
	// True and a new skin from the game's allocation hook, named, when the name is not loaded; false
	// and the loaded skin when it is, or false and null when no skin could be made.
	bool NewSkin(const char* szSkinName, Kelvo_Hierarchy_Skin*& rpxSkin);

	// For readers that build a record whole before it is entered: names a made skin and enters it
	// (false, the skin not taken, when the name is loaded or no node could be added).
	bool AddSkin(const char* szSkinName, Kelvo_Hierarchy_Skin* pxSkin);
	// Enters a built animation under its m_uHashID and answers where it now lives; null when the hash
	// is loaded or no node could be added.
	Kelvo_Hierarchy_Anim* AddAnimation(Kelvo_Hierarchy_Anim&& rxAnim);

	Kelvo_Hierarchy_Skin* GetSkin(const char* szName) const;
	Kelvo_Hierarchy_Skin* GetSkinByHash(u32 uHash) const;
	Kelvo_Hierarchy_Anim* GetAnimationByHash(u32 uHash) const { return m_xAnimTree.GetDataByHash(uHash, true); }

	// Destroys every animation, then deletes every skin, and empties both trees.
	void ReleaseAll();
};
