<!doctype html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>Orvane</title>
<link rel="stylesheet" href="/site.css">
<style>
  body { display: grid; place-items: center; }
  #stage { width: min(92vw, 1180px); aspect-ratio: 16 / 9; position: relative; overflow: hidden;
           border-radius: 6px; background: linear-gradient(160deg, #1e3a4a, #0d1820 60%, #2b1a10); }
  #sun { position: absolute; width: 120px; height: 120px; border-radius: 50%;
         background: radial-gradient(#fff2c0, #f0a040 60%, transparent 70%);
         animation: drift 12s linear infinite alternate; }
  @keyframes drift { from { left: 5%; top: 60%; } to { left: 80%; top: 10%; } }
  #status { position: absolute; left: 16px; bottom: 12px; font-size: 13px; color: #cfe4ee; }
</style>
</head>
<body>
<div id="stage"><div id="sun"></div><div id="status"></div></div>
<script>
// The launcher's game window calls these two functions.
var soundOn = true;
function render() {
  var server = location.hostname.split('.')[0];
  document.getElementById('status').textContent =
      '服务器 ' + server + ' · 声音' + (soundOn ? '开' : '关');
}
function openSound(flag) { soundOn = String(flag) !== '0'; render(); return soundOn ? '1' : '0'; }
function showFlashplayerController() { alert('Flash 设置'); return '1'; }
render();
</script>
</body>
</html>
