#pragma once
// One entry of a list box, and the list box's entry template. The template's children are the
// elements every entry shows; an entry holds its own copies of them, filled every frame by the
// console command bound to each template element: the command gets the entry's index and answers,
// through a callback, with the text, the image or the animation to show. The callbacks reach the
// entry through the class-wide population statics, set only while one entry is being filled.
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Base.h"

class Kelvo_GUIMenu_Widget_ListBox;

class Kelvo_GUIMenu_Widget_ListBoxEntry : public Kelvo_GUIMenu_Widget_Base
{
public:
	static constexpr u32 INDEX_CHARS = 12;
	static constexpr u32 ANIM_TEXT_CHARS = 64;
	static constexpr u32 IMAGE_TEXT_CHARS = 128;

	Kelvo_GUIMenu_Widget_ListBoxEntry();
	~Kelvo_GUIMenu_Widget_ListBoxEntry() override = default;

	// Fills the entry's elements from the template's, running each bound command with the index; false
	// when a command that ran failed (the filling stops there).
	bool PopulateElements(u32 uIndex, Kelvo_GUIMenu_Widget_ListBoxEntry* pxTemplate);
	// The entry's element for the current item, of the template element's kind, at its place: the one
	// there, or a new copy of the template element; null when none can be made.
	Kelvo_GUIMenu_Root* GetElementToPopulate(Kelvo_GUIMenu_Root* pxTemplateElement);
	// "texture U0 V0 U1 V1 [x y width height]" into the current item's image.
	void AddImageElement(const char16_t* wszText);
	// "skin animation flags" into the current item's animation.
	void AddAnimElement(const char16_t* wszText);
	static void AddTextElementCallback(const char16_t* wszText);
	static void AddImageElementCallback(const char16_t* wszText);
	static void AddAnimElementCallback(const char16_t* wszText);

	// The local position plus the owning list box's world position.
	void CalculateWorldPos() override;
	// On the template: the child gets a path id and an empty population command.
	bool AddToThisContainer(Kelvo_GUIMenu_Root* pxChild) override;
	// On the template: the child's population command goes (queued while the commands are walked).
	bool RemoveFromThisContainer(Kelvo_GUIMenu_Root* pxChild) override;
	// On the template: the command moves to the new id unless one is there.
	void ChildIDChanged(u32 uOldID, u32 uNewID) override;
	// The menu object's part, the widget part and the children.
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent, u32 uVersion) override;
	u32 OnDeInit(const Kelvo_Message_GUIMenu_Notify*) override { return 0; }
	void SetupDefaultElements() override {}

	Kelvo_GUIMenu_Widget_ListBox* m_pxParentListBox = nullptr;

	static Kelvo_GUIMenu_Widget_ListBoxEntry* s_pxPopulationEntry;
	static Kelvo_GUIMenu_Widget_ListBoxEntry* s_pxPopulationTemplate;
	static u32 s_uPopulationItem;

private:
	bool IsTemplate() const;
	Kelvo_GUIMenu_Root* CurrentElement();
};
