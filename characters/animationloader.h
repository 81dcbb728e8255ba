// The reader of a character's animation list (".\data\characters\<name>\<name>.xml"):
//   <anims>
//     <fps .../>                                   ignored
//     <anim name="idle" blend_in="0.2" blend_out="0.2"/>
//   </anims>
// Each anim makes a record of the core model being filled (name "<unnamed>"
// and blend times 0 by default); a name listed again replaces the earlier
// record. The end of anims lets the core model go.
#pragma once

#include <string>

#include "core/xmlparser.h"

class CCharacterCoreModel;

class AnimationLoader : public CXMLParser {
 public:
  static AnimationLoader& getinstance();

  // Fills the core model's animations from the list at path. False when the
  // file cannot be read or parsed; records read before an error stay.
  bool load(CCharacterCoreModel* model, const std::string& path);
  // Lets go of the core model being filled (the world's unload).
  void reset() { filling = nullptr; }
  CCharacterCoreModel* getfilling() const { return filling; }

  void startelement(const std::string& element, const CXMLAttributes& attributes) override;
  void endelement(const std::string& element) override;

 private:
  CCharacterCoreModel* filling = nullptr;
};
