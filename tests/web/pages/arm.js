// Makes the document's link, when clicked, open address: "blank" follows it into a new
// window (target=_blank), "open" calls window.open with it, "follow" follows it in place.
function arm(how, address) {
  var link = document.getElementById('link');
  link.removeAttribute('target');
  link.onclick = null;
  if (how === 'open') {
    link.removeAttribute('href');
    link.onclick = function (e) { e.preventDefault(); window.open(address); };
    return;
  }
  link.setAttribute('href', address);
  if (how === 'blank')
    link.setAttribute('target', '_blank');
}
