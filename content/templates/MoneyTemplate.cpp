#include "content/templates/MoneyTemplate.hpp"

#include "game/economy/Money.hpp"
#include "platform/camera/Color.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MeshView.hpp"

namespace Content {

namespace {

// A note lying flat, a little larger than a real one so it reads from the
// camera; the pick-up box is taller than the note so a tornado passing over
// it catches it.
const Platform::Vector3 kNoteSize{1.0f, 0.06f, 0.5f};
const Platform::Vector3 kPickupBox{1.2f, 1.0f, 0.8f};
const Platform::Color kBillGreen{0.30f, 0.72f, 0.35f, 1.0f};

}  // namespace

Platform::Template MoneyTemplate::Make() {
  auto material = Platform::Material::Create("MoneyBill", kBillGreen);
  return Platform::Template(kName, [material](Platform::World& world) -> Platform::GameObject& {
    Platform::GameObject& bill = world.CreateGameObject(kName);
    bill.SetTag(kTag);
    auto& box = bill.AddComponent<Platform::BoxCollider>();
    box.SetSize(kPickupBox);
    box.SetCenter({0, kPickupBox.y / 2, 0});
    box.SetIsTrigger(true);
    auto& money = bill.AddComponent<Money>();
    money.collider = box;
    Platform::GameObject& note = world.CreateGameObject("Note", &bill.transform());
    note.transform().SetLocalPosition({0, kNoteSize.y / 2, 0});
    note.transform().SetLocalScale(kNoteSize);
    note.AddComponent<Platform::MeshView>(Platform::MeshShape::Cube, material);
    return bill;
  });
}

}  // namespace Content
